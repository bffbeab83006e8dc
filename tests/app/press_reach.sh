#!/usr/bin/env bash
# Scripts press only what a player could reach: at home the in-game remote is hidden or covered by the home
# screen, so a press there clicks nothing (it used to start the level through the play control above
# it); with the settings panel open, play is covered too. Once playing, the same press goes through.
. "$(dirname "${BASH_SOURCE[0]}")/prologue.sh"
cat >"$tmp/script.json" <<'JSON'
[
  {"at": 0.5, "press": "Sound"},
  {"at": 0.6, "press": "Swap"},
  {"at": 1.0, "tap": "bSetting"},
  {"at": 1.5, "tap": "bPlay"},
  {"at": 2.0, "tap": "bCloseSettings"},
  {"at": 2.5, "tap": "bPlay"},
  {"at": 3.5, "press": "Swap"},
  {"at": 4.0, "quit": true}
]
JSON
run_headless --ads none --script "$tmp/script.json" --trace "$tmp/t.jsonl"
first=$(grep -n '"kind":"state","state":"Playing"' "$tmp/t.jsonl" | head -1 | cut -d: -f1)
tapped=$(grep -n '"kind":"tap","name":"bPlay"' "$tmp/t.jsonl" | tail -1 | cut -d: -f1)
[ -n "$first" ] && [ "$first" -gt "$tapped" ] || { echo "the level started before the last tap on play"; exit 1; }
for step in 1 2; do
    grep -Eq "\[SCRIPT\] step $step: remote button '[A-Za-z]*' is (covered by '|hidden; no click)" "$tmp/out.txt" ||
        { echo "step $step: no line for a covered or hidden remote button"; grep SCRIPT "$tmp/out.txt"; exit 1; }
done
grep -q "\[SCRIPT\] step 4: control 'bPlay' is covered by '" "$tmp/out.txt" ||
    { echo "step 4: no line for play under the settings panel"; grep SCRIPT "$tmp/out.txt"; exit 1; }
[ "$(grep -c '\[SCRIPT\]' "$tmp/out.txt")" -eq 3 ] || { echo "unexpected script lines:"; grep SCRIPT "$tmp/out.txt"; exit 1; }
# Only the press that went through is traced as a press; the two at home are traced as refused.
[ "$(grep -c '"kind":"press"' "$tmp/t.jsonl")" -eq 1 ] && grep -q '"kind":"press","button":"Swap"' "$tmp/t.jsonl" ||
    { echo "refused presses traced as presses:"; grep '"kind":"press"' "$tmp/t.jsonl"; exit 1; }
[ "$(grep -c '"kind":"refused","press":"[A-Za-z]*","why":"\(hidden\|covered by\)' "$tmp/t.jsonl")" -eq 2 ] ||
    { echo "the refused presses are not traced as refused:"; grep refused "$tmp/t.jsonl"; exit 1; }
echo "press reach: ok"
