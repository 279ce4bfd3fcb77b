#!/usr/bin/env bash
# Reads a lab server with two reference clients of the query protocol, Debian's qstat and
# gamedig from the npm registry, and checks the fields each reports. Runs on the build
# machine, inside the Wine session that runs the other tests:
#   reference_clients.sh LABSERVERS_EXE NODE_MODULES_DIR
set -uo pipefail
labservers=$1
modules=$2
work=$(mktemp -d)
pid=""
cleanup() { [ -n "$pid" ] && kill "$pid" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

passed=0 failed=0
check() { # what expected actual
  if [ "$2" = "$3" ]; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL $1: expected '$2', got '$3'"; fi
}

command -v quakestat >/dev/null || { echo "FAIL qstat is not installed (tools/install-deps.sh installs it)"; exit 1; }
[ -d "$modules/gamedig" ] || { echo "FAIL gamedig is not installed in $modules (tools/install-deps.sh installs it)"; exit 1; }

cat >"$work/scenario.txt" <<'SCENARIO'
[server]
name = Reference Alpha
map = sidewinder
maxplayers = 12
gametype = Slayer
teamplay = 1
password = 1
player = Ann, 5, 40, 0
player = Bob, 9, 60, 1
SCENARIO

wine "$labservers" --scenario "$(winepath -w "$work/scenario.txt")" --first-port 0 --count 1 \
  --list-out "$(winepath -w "$work/list.txt")" --log "$(winepath -w "$work/log.txt")" --seconds 60 &
pid=$!
for _ in $(seq 200); do [ -s "$work/list.txt" ] && break; sleep 0.1; done
address=$(head -n1 "$work/list.txt" 2>/dev/null | tr -d '\r')
[ -n "$address" ] || { echo "FAIL the lab servers did not start"; cat "$work/log.txt" 2>/dev/null; exit 1; }
host=${address%:*} port=${address#*:}

# qstat: "-raw ;" prints the server line (type;address;name;map;max;players;ping;retries),
# the rules and one line a player (name;score;ping;team).
qstat=$(quakestat -gps "$address" -raw ';' -P -R -timeout 5 2>&1)
IFS=';' read -r _ qaddress qname qmap qmax qplayers _ <<<"$(sed -n 1p <<<"$qstat")"
check "qstat address" "$address" "$qaddress"
check "qstat name" "Reference Alpha" "$qname"
check "qstat map" "sidewinder" "$qmap"
check "qstat max players" "12" "$qmax"
check "qstat players" "2" "$qplayers"
check "qstat game type rule" "1" "$(grep -c 'gametype=Slayer' <<<"$qstat")"
check "qstat password rule" "1" "$(grep -c 'password=1' <<<"$qstat")"
check "qstat player Ann (ping, team)" "Ann;40;Red" "$(grep '^Ann;' <<<"$qstat" | cut -d';' -f1,3,4)"
check "qstat player Bob (ping, team)" "Bob;60;Blue" "$(grep '^Bob;' <<<"$qstat" | cut -d';' -f1,3,4)"

# gamedig, protocol "gamespy1".
gamedig=$(cd "$modules/.." && node --input-type=module -e "
import { GameDig } from 'gamedig';
const s = await GameDig.query({ type: 'protocol-gamespy1', host: '$host', port: $port, maxRetries: 1 });
const players = s.players.map(p => [p.name, p.raw.score, p.raw.ping, p.raw.team].join(',')).join(' ');
console.log([s.name, s.map, s.maxplayers, s.numplayers, s.password, s.raw.gametype, players].join('|'));
" 2>&1)
IFS='|' read -r gname gmap gmax gnum gpass gtype gplayers <<<"$gamedig"
check "gamedig name" "Reference Alpha" "$gname"
check "gamedig map" "sidewinder" "$gmap"
check "gamedig max players" "12" "$gmax"
check "gamedig players" "2" "$gnum"
check "gamedig password" "true" "$gpass"
check "gamedig game type" "Slayer" "$gtype"
check "gamedig player list (name, score, ping, team)" "Ann,5,40,0 Bob,9,60,1" "$gplayers"

if [ "$failed" -ne 0 ]; then
  echo "qstat said:"; echo "$qstat"; echo "gamedig said:"; echo "$gamedig"; echo "lab log:"; cat "$work/log.txt"
fi
echo "reference clients: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
