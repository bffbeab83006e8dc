#!/usr/bin/env bash
# In a real window under Xvfb, with real mouse input: the settings switch persists, play starts a
# level, the back control shows an advert card that closes before home, and a drag turns the view.
# Every step waits for the trace to say the last one landed (its click, the state reached), never for
# a set time: a busy machine only makes the run slower.
. "$(dirname "${BASH_SOURCE[0]}")/prologue.sh"
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null || { echo "no xvfb-run or xdotool: skipped"; exit 0; }

content_paced_by_interval_only "$tmp/res" 0  # a new player's first level meets no advert otherwise
cat >"$tmp/play.sh" <<SCRIPT
#!/usr/bin/env bash
trace="$tmp/t.jsonl"
env -u SDL_VIDEODRIVER "$zapper" --resources "$tmp/res" --trace "\$trace" --dump "$tmp/dump.json" --data-dir "$tmp/data" >"$tmp/out.txt" 2>&1 &
pid=\$!
. "$(dirname "${BASH_SOURCE[0]}")/wait_for_trace.sh"
# Waits until the trace holds at least \$2 lines matching \$1.
until_trace() {
    wait_for_trace "\$trace" "\$1" "\${2:-1}" \$pid && return 0
    kill -0 \$pid 2>/dev/null || { echo "the game ended before \$1"; exit 1; }
    echo "never saw \$1"; kill \$pid; exit 1
}
win=\$(timeout 300 xdotool search --sync --onlyvisible --name Zapper | head -1)
[ -n "\$win" ] || { echo "no window"; kill \$pid; exit 1; }
until_trace '"state":"Home"'
# Clicks the control NAME at x y and waits until the game traces that click. A screen that came up in
# the frame the click reached has not wired its buttons yet (the trace says no one listened): nothing
# happened, so the click is made again.
click() {
    local line="\"kind\":\"click\",\"listeners\":[0-9]*,\"name\":\"\$1\""
    for attempt in 1 2 3 4 5; do
        local seen=\$(grep -c "\$line" "\$trace")
        xdotool mousemove --window \$win \$2 \$3 mousedown 1 mouseup 1
        until_trace "\$line" \$((seen + 1))
        grep "\$line" "\$trace" | tail -1 | grep -q '"listeners":0,' || return 0
    done
    echo "no one listened to \$1"; kill \$pid; exit 1
}
click bSetting 490 55
click bMusic 270 519
click bCloseSettings 474 314
click bPlay 270 835
until_trace '"state":"Playing"'
click bBack 50 55    # an advert card, then home
until_trace '"event":"closed"'
until_trace '"state":"Home"' 2
# A drag turns the view on any screen (going home put the character back on the first step, facing
# ahead, in the frame that traced Home).
xdotool mousemove --window \$win 270 450 mousedown 1
for x in \$(seq 280 10 400); do xdotool mousemove --window \$win \$x 450; done
xdotool mouseup 1
# Events are handled in order: once this later click is traced, the drag has been handled too.
click bSetting 490 55
kill -TERM \$pid   # ends the run cleanly: the dump is written
wait \$pid
SCRIPT
timeout 1200 xvfb-run -a -s "-screen 0 600x1200x24" bash "$tmp/play.sh"
status=$?
[ $status -eq 0 ] || { echo "the windowed run failed ($status)"; tail -20 "$tmp/out.txt"; exit 1; }
need() { grep -q "$1" "$tmp/t.jsonl" || { echo "missing in the trace: $1"; grep -v '"log"' "$tmp/t.jsonl" | tail -20; exit 1; }; }
need '"key":"SOUNDMUSIC1","value":0'
need '"kind":"state","state":"Playing"'
need '"event":"shown","type":"interstitial"'
need '"event":"closed","type":"interstitial"'
grep '"kind":"state"' "$tmp/t.jsonl" | tail -1 | grep -q '"Home"' || { echo "the run did not end at home"; exit 1; }
python3 - "$tmp/dump.json" <<'PY' || exit 1
import json, sys
yaw = json.load(open(sys.argv[1]))["character"]["euler"][1]
if not (5 < yaw < 180):
    print("the drag did not turn the view to the right, yaw", yaw); sys.exit(1)
PY
echo "window and mouse: ok"
