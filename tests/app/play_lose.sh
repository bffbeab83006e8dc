#!/usr/bin/env bash
# The first level with a player who does nothing after pressing play: the first robot walks up and its
# blow loses the level (a heavy haptic, then Lose). Nothing logs an error; the saved level stays 1.
. "$(dirname "${BASH_SOURCE[0]}")/prologue.sh"
cat >"$tmp/script.json" <<'JSON'
[
  {"at": 0.5, "tap": "bPlay"},
  {"at": 12, "quit": true}
]
JSON
run_headless --ads none --script "$tmp/script.json" --trace "$tmp/t.jsonl" --dump "$tmp/dump.json"
states=$(grep -o '"kind":"state","state":"[A-Za-z]*"' "$tmp/t.jsonl" | sed 's/.*"state":"//; s/"//' | tr '\n' ' ')
[ "$states" = "Home Playing Lose " ] || { echo "states: $states (wanted Home Playing Lose)"; exit 1; }
grep -q '"strength":"heavy"' "$tmp/t.jsonl" || { echo "no heavy haptic for the blow"; exit 1; }
if grep '"kind":"log"' "$tmp/t.jsonl" | grep -q '"level":"error"'; then
    echo "the run logged errors:"; grep '"level":"error"' "$tmp/t.jsonl" | head; exit 1
fi
grep -q '"LEVEL1": *1' "$tmp/dump.json" || ! grep -q '"LEVEL1"' "$tmp/dump.json" ||
    { echo "a loss must not advance the level"; grep LEVEL "$tmp/dump.json"; exit 1; }
echo "play to a loss: ok"
