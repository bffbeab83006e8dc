#!/usr/bin/env bash
# A headless run writes its store under --data-dir; two runs count launches 1 and 2 in their traces;
# a bad flag exits 2.
. "$(dirname "${BASH_SOURCE[0]}")/prologue.sh"

for run in 1 2; do
    "$zapper" --headless --frames 120 --trace "$tmp/t$run.jsonl" --data-dir "$tmp/data" >"$tmp/out$run.txt" 2>&1
    status=$?
    [ $status -eq 0 ] || { echo "run $run: exit $status"; tail -20 "$tmp/out$run.txt"; exit 1; }
    grep -q "\"key\":\"QV_PLAYER_LAUNCH_COUNT\",\"value\":$run" "$tmp/t$run.jsonl" ||
        { echo "run $run: no launch count $run in the trace"; grep '"pref"' "$tmp/t$run.jsonl" | head; exit 1; }
    expect_no_errors "$tmp/t$run.jsonl" "run $run"
done
[ -f "$tmp/data/prefs.sqlite" ] || { echo "no store under the data directory"; exit 1; }

"$zapper" --headless --frames abc >/dev/null 2>&1
[ $? -eq 2 ] || { echo "a bad --frames value must exit 2"; exit 1; }
echo "headless runs: ok"
