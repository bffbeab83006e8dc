#!/usr/bin/env bash
# Owning every button, the bot presses each number button and Plus and Minus over ten levels (a boss
# level among them), each where it fits, and its summary counts the presses of every button.
. "$(dirname "${BASH_SOURCE[0]}")/prologue.sh"
run_headless --autoplay 10 --ads none --unlock-all --no-teaching --seed 1
summary=$(grep '^autoplay: presses ' "$tmp/out.txt") || { echo "no presses line in the summary:"; grep autoplay "$tmp/out.txt"; exit 1; }
failed=0
for button in Swap Power Plus Minus Sound One Two Three Four Five Six Seven Eight Nine; do
    count=$(echo "$summary" | grep -o " $button=[0-9]*" | cut -d= -f2)
    if [ -z "$count" ]; then
        echo "the summary does not list $button"; failed=1
    elif [ "$button" != Sound ] && [ "$count" -lt 1 ]; then
        echo "the bot never pressed $button"; failed=1
    fi
done
[ $failed = 0 ] || { echo "$summary"; exit 1; }
grep -q "autoplay: 10 of 10 levels won" "$tmp/out.txt" || { echo "the bot lost levels it owned every button for:"; grep "result=" "$tmp/out.txt"; exit 1; }
echo "bot buttons: $summary"
