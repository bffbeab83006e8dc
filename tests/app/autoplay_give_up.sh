#!/usr/bin/env bash
# A level the bot gives up (here after one second of play) counts as lost: it is reported as a loss, the
# saved level stays where it was and the bot goes on to the next try.
. "$(dirname "${BASH_SOURCE[0]}")/prologue.sh"
run_seconds=120  # a bot that never counts a given-up level would play on for ever
run_headless --autoplay 2 --autoplay-give-up 1 --ads none --seed 3 --trace "$tmp/trace.jsonl" --dump "$tmp/dump.json"
out="$tmp/out.txt"
[ "$(grep -c 'given up after 1 s' "$out")" -eq 2 ] || { echo "the bot did not give up both levels:"; grep -i autoplay "$out"; exit 1; }
[ "$(grep -c 'autoplay: level=1 .*result=lose' "$out")" -eq 2 ] || { echo "a given-up level is not a loss:"; grep autoplay "$out"; exit 1; }
grep -q "autoplay: 0 of 2 levels won" "$out" || { echo "the summary counts a given-up level as won:"; grep autoplay "$out"; exit 1; }
case "$(trace_states "$tmp/trace.jsonl")" in
    *Win*) echo "a given-up level was won: $(trace_states "$tmp/trace.jsonl")"; exit 1 ;;
esac
grep -q '"level": 1' "$tmp/dump.json" || { echo "the saved level moved on"; head -5 "$tmp/dump.json"; exit 1; }
echo "autoplay_give_up: ok"
