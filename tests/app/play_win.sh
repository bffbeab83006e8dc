#!/usr/bin/env bash
# The first level played to a win: after each landing, aim at each hostile robot of the step and press
# Power (one charge per robot). The states end in Win, the saved level advances, nothing logs an error.
. "$(dirname "${BASH_SOURCE[0]}")/prologue.sh"
# Play at 0.5 s; each jump lasts 2 s and the next starts 1 s after a step ends: landings at 2.5, 6, 10
# and 14.5 s, on steps of one, two, three and three robots.
cat >"$tmp/script.json" <<'JSON'
[
  {"at": 0.5, "tap": "bPlay"},
  {"at": 3.0, "aim": "hostile"}, {"at": 3.1, "press": "Power"},
  {"at": 6.5, "aim": "hostile"}, {"at": 6.6, "press": "Power"},
  {"at": 7.0, "aim": "hostile"}, {"at": 7.1, "press": "Power"},
  {"at": 10.5, "aim": "hostile"}, {"at": 10.6, "press": "Power"},
  {"at": 11.0, "aim": "hostile"}, {"at": 11.1, "press": "Power"},
  {"at": 11.5, "aim": "hostile"}, {"at": 11.6, "press": "Power"},
  {"at": 15.0, "aim": "hostile"}, {"at": 15.1, "press": "Power"},
  {"at": 15.5, "aim": "hostile"}, {"at": 15.6, "press": "Power"},
  {"at": 16.0, "aim": "hostile"}, {"at": 16.1, "press": "Power"},
  {"at": 19, "quit": true}
]
JSON
run_headless --ads none --script "$tmp/script.json" --trace "$tmp/t.jsonl" --dump "$tmp/dump.json"
states=$(trace_states "$tmp/t.jsonl")
[ "$states" = "Home Playing Win " ] || { echo "states: $states (wanted Home Playing Win)"; exit 1; }
expect_no_errors "$tmp/t.jsonl" "the run"
grep -q '"LEVEL1": *2' "$tmp/dump.json" || { echo "the saved level did not advance"; grep LEVEL "$tmp/dump.json"; exit 1; }
echo "play to a win: ok"
