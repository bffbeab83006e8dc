#!/usr/bin/env bash
# A script taps play, aims, drags and presses; the trace shows the taps, presses, the target and the
# states; the dump holds the snapshot keys. It quits before the first robot (woken at 2.5 s) can land a
# blow, whatever state the swap draws.
. "$(dirname "${BASH_SOURCE[0]}")/prologue.sh"
cat >"$tmp/script.json" <<'JSON'
[
  {"at": 0.5, "tap": "bPlay"},
  {"at": 3.0, "drag": [120, 0], "over": 0.3},
  {"at": 4.0, "aim": "any"},
  {"at": 4.5, "press": "Swap"},
  {"at": 4.8, "tap": "NoSuchControl"},
  {"at": 5.2, "quit": true}
]
JSON
run_headless --ads none --script "$tmp/script.json" --trace "$tmp/t.jsonl" --dump "$tmp/dump.json"
need() { grep -q "$1" "$tmp/t.jsonl" || { echo "missing in the trace: $1"; exit 1; }; }
need '"kind":"tap","name":"bPlay"'
need '"kind":"press","button":"Swap"'
need '"kind":"state","state":"Playing"'
need '"kind":"target","robot":"'
need 'no active control named'
for key in state level map actualStep character target powerLimit powerLimitMax unlocked prefs robots; do
    grep -q "\"$key\"" "$tmp/dump.json" || { echo "dump lacks $key"; cat "$tmp/dump.json"; exit 1; }
done
grep -q '"state": "Playing"' "$tmp/dump.json" || { echo "the dump's state is not Playing"; head -5 "$tmp/dump.json"; exit 1; }
echo "script run: ok"
