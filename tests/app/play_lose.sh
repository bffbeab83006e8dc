#!/usr/bin/env bash
# The first level with a player who does nothing after pressing play: the first robot walks up and its
# blow loses the level (a heavy haptic, then Lose). Nothing logs an error; the saved level stays 1.
# That player has been taught (--no-teaching); a new player idling the same way is not beaten: the
# first robots wait for the lesson.
. "$(dirname "${BASH_SOURCE[0]}")/prologue.sh"
cat >"$tmp/script.json" <<'JSON'
[
  {"at": 0.5, "tap": "bPlay"},
  {"at": 12, "quit": true}
]
JSON
run_headless --ads none --no-teaching --script "$tmp/script.json" --trace "$tmp/t.jsonl" --dump "$tmp/dump.json"
states=$(trace_states "$tmp/t.jsonl")
[ "$states" = "Home Playing Lose " ] || { echo "states: $states (wanted Home Playing Lose)"; exit 1; }
grep -q '"strength":"heavy"' "$tmp/t.jsonl" || { echo "no heavy haptic for the blow"; exit 1; }
expect_no_errors "$tmp/t.jsonl" "the run"
grep -q '"LEVEL1": *1' "$tmp/dump.json" || ! grep -q '"LEVEL1"' "$tmp/dump.json" ||
    { echo "a loss must not advance the level"; grep LEVEL "$tmp/dump.json"; exit 1; }
"$zapper" --headless --ads none --script "$tmp/script.json" --trace "$tmp/new.jsonl" --data-dir "$tmp/new" \
    >"$tmp/new.txt" 2>&1 || { echo "the new player's run failed"; tail -20 "$tmp/new.txt"; exit 1; }
states=$(trace_states "$tmp/new.jsonl")
[ "$states" = "Home Playing " ] || { echo "a new idle player: $states (wanted Home Playing)"; exit 1; }
echo "play to a loss: ok"
