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
# Self-extracting setups: loader bytes, setup.1, files.1 (an archive of instarchive.py) and the trailer.
setups="$top/fuzz/corpus/selfextract_trailer"
texts="$top/fuzz/corpus/installer_text"
mkdir -p "$setups" "$texts"
/usr/bin/python3 - "$archives/three" "$setups" <<'PY'
import struct, sys
files = open(sys.argv[1], 'rb').read()
loader, setup = b'MZ' + b'\0' * 62, b'setup.1 bytes' * 4
def trailer(s0, s1, f0, f1, sig=b'\x0eSELFEXTRACTING\x00'):
    return struct.pack('<16s4i24x', sig, s0, s1, f0, f1)
s0 = len(loader); s1 = s0 + len(setup) - 1; f0 = s1 + 1; f1 = f0 + len(files) - 1
body = loader + setup + files
open(sys.argv[2] + '/sound', 'wb').write(body + trailer(s0, s1, f0, f1))
open(sys.argv[2] + '/no_files', 'wb').write(loader + setup + trailer(s0, s1, 0, 0))
open(sys.argv[2] + '/overlap', 'wb').write(body + trailer(s0, s1, s1, f1))
open(sys.argv[2] + '/bad_signature', 'wb').write(body + trailer(s0, s1, f0, f1, b'\x0eSELFEXTRACTINg\x00'))
PY
printf -- '-sC:\\x\0-c' > "$texts/switches"
printf -- '-s/srv/dist dir\0*TODISK\0-eSetup.exe' > "$texts/native"
printf 'XDG_DESKTOP_DIR="$HOME/Bureau"\n' > "$texts/user_dirs"
printf '/opt/a b/QuilInst\0-r\0"-sZ:\\x $y`%%' > "$texts/exec_quoting"
# The restart work: a selector byte (0 batch, 1 WININIT.INI, 2 queue entry, 3 Unfinished lines), then
# the bytes as the installer writes them.
restart="$top/fuzz/corpus/restart_work"
mkdir -p "$restart"
printf '\000erase "C:\\Q\\Quil99.exe"\r\nmove "C:\\Q\\Quil99.1" "C:\\Q\\Quil99.exe"\r\n' > "$restart/batch"
printf '\001[Rename]\r\nC:\\Q\\Quil99.exe=C:\\Q\\Quil99.1\r\nNUL=C:\\WINDOWS\\TEMP\\bat2.1\r\n' > "$restart/wininit"
printf '\002C/R/Quil99.1\000C/R/Quil99.exe' > "$restart/queue"
printf '\003InstallFile1;0\nC:\\WINDOWS\\TEMP\\bat1.bat;1\nX;abc\n' > "$restart/unfinished"
# Remote lists of files ('<i' count, then '<id40s20s' records) and a setup whose setup.1 range is an
# archive, as the loader reads it.
lists="$top/fuzz/corpus/remote_file_list"
mkdir -p "$lists"
/usr/bin/python3 - "$lists" "$archives/three" "$setups" <<'PY'
import struct, sys
d = sys.argv[1] + '/'
rec = lambda s, t, n, v: struct.pack('<id40s20s', s, t, n, v)
open(d + 'two', 'wb').write(struct.pack('<i', 2) + rec(70000, 36526.5, b'InstallFile1', b'1.2.3.4')
                            + rec(5, 36000.25, b'InstallFile17', b''))
open(d + 'empty', 'wb').write(struct.pack('<i', 0))
open(d + 'full_fields', 'wb').write(struct.pack('<i', 1) + rec(1, 36526.0, b'N' * 40, b'V' * 20))
open(d + 'trailing', 'wb').write(struct.pack('<i', 1) + rec(1, 36526.0, b'\xe9t\xe9', b'1') + b'extra')
archive = open(sys.argv[2], 'rb').read()
loader = b'\x7fELF' + b'\0' * 60
s0 = len(loader); s1 = s0 + len(archive) - 1; f0 = s1 + 1; f1 = f0 + len(archive) - 1
trailer = struct.pack('<16s4i24x', b'\x0eSELFEXTRACTING\x00', s0, s1, f0, f1)
open(sys.argv[3] + '/loader_archives', 'wb').write(loader + archive + archive + trailer)
PY
# Net downloads: scripts of a scripted transport's answer (download_receive_fuzz's form) and checksum lists.
receive="$top/fuzz/corpus/download_receive"
sums="$top/fuzz/corpus/net_checksums"
mkdir -p "$receive" "$sums"
/usr/bin/python3 - "$receive" "$sums" "$archives/three" <<'PY'
import hashlib, os, sys
receive, sums, archive = sys.argv[1], sys.argv[2], open(sys.argv[3], 'rb').read()
def script(name, protocol, status, length, size, error, cancel, chunks):
    head = '\n'.join([protocol, status, length, size, str(error), str(cancel)]).encode() + b'\n'
    open(os.path.join(receive, name), 'wb').write(head + b'|~|'.join(chunks))
script('http_archive', 'http', 'HTTP/1.1 200 OK', str(len(archive)), '-', 0, 0, [archive[:100], archive[100:]])
script('http_no_length', 'http', 'HTTP/1.1 200 OK', '-', '-', 0, 0, [b'x' * 9000, b'y' * 10])
script('http_404', 'http', 'HTTP/1.1 404 Not Found', '12', '-', 0, 0, [b'<html>gone'])
script('http_page404', 'http', 'HTTP/1.1 200 OK', '-', '-', 0, 0, [b'<html><title>404 Not Found'])
script('http_short', 'http', 'HTTP/1.1 200 OK', '1000', '-', 12030, 0, [b's' * 500])
script('http_cancel', 'https', 'HTTP/1.1 200 OK', '20000', '-', 0, 2, [b'z' * 20000])
script('ftp_sized', 'ftp', '', '-', str(len(archive)), 0, 0, [archive])
script('ftp_refused', 'ftp', '', '-', '-', 12003, 0, [b''])
def line(data, key):
    return hashlib.sha256(data).hexdigest() + '  ' + key + '\n'
good = line(b'a', '127.0.0.18080/HTTP Root directory/Group1.1') + line(b'b', '127.0.0.18080/dl/filelist.lst')
open(os.path.join(sums, 'sorted'), 'w').write(good)
open(os.path.join(sums, 'duplicate'), 'w').write(good + good.splitlines(True)[0])
open(os.path.join(sums, 'bad_line'), 'w').write(good + 'nonsense\n')
PY
# The program-group stand-in: a group file as it writes them, a NUL, then commands one a line.
progman="$top/fuzz/corpus/progman_standin"
mkdir -p "$progman"
printf '"G",1\n"ZELK 99 Rosterkeep",""C:\\Quil1999\\Quil99.exe" ","C:\\Quil1999",,0,0,0,\n\000[ShowGroup(G,8)]\n[ReplaceItem("ZELK 99 Rosterkeep")]\n[AddItem("C:\\Quil1999\\Quil99.exe" ,ZELK 99 Rosterkeep,,0,,,"C:\\Quil1999",)]\n' > "$progman/replace"
printf '"G",0\n\000[CreateGroup("ZELK 1999")]\n[ShowGroup(ZELK 1999,8)]\n[AddItem("C:\\a b\\x.exe" ZELK Rosterkeep,Item,C:\\i.ico,2,,,"C:\\a b",Q)]\n[Reload()]\n' > "$progman/create"
printf '"G",7\n"A"\n"B",x\n\r\n"C","a,b"\000[CreateGroup("../x")]\n[ShowGroup(G,8)]\n[ReplaceItem("B")]\n' > "$progman/odd"
