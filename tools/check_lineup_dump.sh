#!/usr/bin/env bash
# The headless line-up path on a copy of the sample league: leaguedump --lineup prints the lists and the e-mail's
# lines without the password, and --send delivers that e-mail to a real SMTP server on 127.0.0.1.
set -euo pipefail
sample=$1
leaguedump=$2
peer=$(dirname "$0")/../tests/data/workspace/smtp_peer.py
dir=$(mktemp -d)
peer_pid=
cleanup() {
    [ -n "$peer_pid" ] && kill "$peer_pid" 2>/dev/null || true
    rm -rf "$dir"
}
trap cleanup EXIT
cp -R "$sample"/. "$dir"
"$leaguedump" --lineup 3 "$dir/SAMPLE.ZZ9" >"$dir/lineup.json"
/usr/bin/python3 - "$dir/lineup.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
assert d["CurrentTeam"] == 3, d
lineup = d["lineup"]
assert len(lineup["starters"]) >= 8 and len(lineup["backups"]) == 3, lineup
assert [b["player"] for b in lineup["backups"]] != [], lineup
message = d["message"]
assert message[0].startswith("Week #") and message[5] == "TeamID:3", message
assert message[6] == "Password:(redacted)", message[6]
assert sum(line.startswith("PlayerID:") for line in message) == len(lineup["starters"])
assert "smtp" not in d
PY

# A real server: the peer prints its port, then one JSON line per connection.
mkfifo "$dir/peer.in"
/usr/bin/python3 "$peer" <"$dir/peer.in" >"$dir/peer.out" &
peer_pid=$!
exec 3>"$dir/peer.in"
for _ in $(seq 50); do
    grep -q '^PORT ' "$dir/peer.out" 2>/dev/null && break
    grep -q '^MISSING' "$dir/peer.out" 2>/dev/null && { cat "$dir/peer.out"; exit 1; }
    sleep 0.1
done
port=$(sed -n 's/^PORT //p' "$dir/peer.out")
[ -n "$port" ] || { echo "the SMTP peer did not start (python3-aiosmtpd)"; exit 1; }
"$leaguedump" --lineup 3 --send "127.0.0.1:$port" --from owner@example.net "$dir/SAMPLE.ZZ9" >"$dir/sent.json"
exec 3>&-
wait "$peer_pid" || true
peer_pid=
/usr/bin/python3 - "$dir/sent.json" "$dir/peer.out" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
smtp = d["smtp"]
assert smtp["outcome"] == "Sent", smtp
assert "RequestDone Rq=3 Error=0" in smtp["trace"], smtp["trace"]
assert not any("Password" in line for line in smtp["trace"]), smtp["trace"]
records = [json.loads(line) for line in open(sys.argv[2]) if line.startswith("{")]
assert len(records) == 1, records
r = records[0]
assert r["helo"] == "ZELK" and r["mail_from"] == "owner@example.net" and r["quit"], r
assert r["rcpt"] == [["commish@example.invalid", True]], r["rcpt"]
data = bytes.fromhex(r["data"]).decode("cp1252")
assert "\r\nTeamID:3\r\nPassword:" in data and "Subject: [ZELK] Wk#" in data, data
PY
echo "leaguedump --lineup: ok"
