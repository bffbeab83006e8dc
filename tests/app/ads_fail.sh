#!/usr/bin/env bash
# Every advert fails to display: the bot still wins three levels in a row, passing the win screen each
# time, and each failure is traced.
set -u
zapper=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
timeout 60 "$zapper" --headless --autoplay 3 --ads fail --seed 3 --data-dir "$tmp/data" --trace "$tmp/t.jsonl" \
    >"$tmp/out.txt" 2>&1
status=$?
[ $status -eq 0 ] || { echo "exit $status"; tail -20 "$tmp/out.txt"; exit 1; }
grep -q "autoplay: 3 of 3 levels won" "$tmp/out.txt" || { echo "the bot did not win three levels:"; grep autoplay "$tmp/out.txt"; exit 1; }
failed=$(grep '"kind":"ad"' "$tmp/t.jsonl" | grep '"type":"interstitial"' | grep -c '"event":"failed"')
[ "$failed" -ge 2 ] || { echo "expected failed interstitials between the levels, saw $failed"; exit 1; }
echo "adverts that fail: ok"
