#!/usr/bin/env bash
# Writes the installer's fuzz seeds: archives from instarchive.py and the PE fixtures of a build.
#   tests/data/installer/make_fuzz_seeds.sh BUILD_DIR   (e.g. build/dev)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../../.." && pwd)
build=$(cd "$1" && pwd)
archives="$top/fuzz/corpus/install_archive"
pes="$top/fuzz/corpus/version_resource"
registry="$top/fuzz/corpus/settings_store"
mkdir -p "$archives" "$pes" "$registry"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
make() { # NAME JSON
    printf '%s' "$2" > "$tmp/$1.json"
    /usr/bin/python3 "$here/instarchive.py" make "$tmp/$1.json" "$archives/$1"
}
make three '{"members": [{"path": "D:\\ZELK99\\Players.z99", "data_text": "players", "unique_id": 3},
  {"path": "D:\\ZELK99\\OwnerInf.RTF", "data_text": "{\\rtf1 text}", "level": 1, "version": "1.10.3.42"},
  {"path": "empty", "data_text": "", "level": 0}]}'
make offset '{"prefix_hex": "4d5a0000deadbeef", "members": [{"path": "a", "data_text": "aaaaaaaaaaaaaaaa"}]}'
make size_mismatch '{"members": [{"path": "a", "data_text": "abc", "raw": {"uncompressed_size": 2}}]}'
make disks '{"members": [{"path": "a", "data_text": "abc", "raw": {"first_disk": 1, "last_disk": 1}}]}'
printf '\x01\x00\x00\x00\x00' > "$archives/truncated"
for f in full64 full32 german64 unicode32 rcdata64 norsrc64; do
    cp "$build/tests/installer/pe/$f.dll" "$pes/$f"
done
printf '# Quil registry, format 1\n[Software\\Brackwater Software\\Quillan1999\\QuillanMain]\nLeagueDir=/home/o/\nScrambled.CID=%%01%%1F=%%25\n' > "$registry/strings"
printf '# Quil registry, format 1\n[Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce]\nX=%%expand:%%25WINDIR%%25\nN=%%dword:0000002A\nD=%%hex:000000000000E040\nBad=%%dword:12\n' > "$registry/typed"
# The restart work: a selector byte (0 batch, 1 WININIT.INI, 2 queue entry, 3 Unfinished lines), then
# the bytes as the installer writes them.
restart="$top/fuzz/corpus/restart_work"
mkdir -p "$restart"
printf '\000erase "C:\\Q\\Quil99.exe"\r\nmove "C:\\Q\\Quil99.1" "C:\\Q\\Quil99.exe"\r\n' > "$restart/batch"
printf '\001[Rename]\r\nC:\\Q\\Quil99.exe=C:\\Q\\Quil99.1\r\nNUL=C:\\WINDOWS\\TEMP\\bat2.1\r\n' > "$restart/wininit"
printf '\002C/R/Quil99.1\000C/R/Quil99.exe' > "$restart/queue"
printf '\003InstallFile1;0\nC:\\WINDOWS\\TEMP\\bat1.bat;1\nX;abc\n' > "$restart/unfinished"
