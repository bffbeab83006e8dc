#!/usr/bin/env bash
# Every advert fails to display: the bot still wins three levels in a row, passing the win screen each
# time, and each failure is traced.
. "$(dirname "${BASH_SOURCE[0]}")/prologue.sh"
content_paced_by_interval_only "$tmp/res" 0
run_seconds=60 run_headless --resources "$tmp/res" --autoplay 3 --ads fail --seed 3 --trace "$tmp/t.jsonl"
grep -q "autoplay: 3 of 3 levels won" "$tmp/out.txt" || { echo "the bot did not win three levels:"; grep autoplay "$tmp/out.txt"; exit 1; }
failed=$(grep '"kind":"ad"' "$tmp/t.jsonl" | grep '"type":"interstitial"' | grep -c '"event":"failed"')
[ "$failed" -ge 2 ] || { echo "expected failed interstitials between the levels, saw $failed"; exit 1; }
echo "adverts that fail: ok"
