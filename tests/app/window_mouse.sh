#!/usr/bin/env bash
# In a real window under Xvfb, with real mouse input: the settings switch persists, play starts a
# level, the back control shows an advert card that closes before home, and a drag turns the view.
. "$(dirname "${BASH_SOURCE[0]}")/prologue.sh"
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null || { echo "no xvfb-run or xdotool: skipped"; exit 0; }

content_paced_by_interval_only "$tmp/res" 0  # a new player's first level meets no advert otherwise
cat >"$tmp/play.sh" <<SCRIPT
#!/usr/bin/env bash
env -u SDL_VIDEODRIVER "$zapper" --frames 6000 --resources "$tmp/res" --trace "$tmp/t.jsonl" --dump "$tmp/dump.json" --data-dir "$tmp/data" >"$tmp/out.txt" 2>&1 &
pid=\$!
for i in \$(seq 50); do win=\$(xdotool search --name Zapper 2>/dev/null | head -1); [ -n "\$win" ] && break; sleep 0.2; done
[ -n "\$win" ] || { echo "no window"; exit 1; }
# Waits (up to 60 s) until the trace shows a line matching \$1: the game moves at its own pace.
until_trace() { for i in \$(seq 300); do grep -q "\$1" "$tmp/t.jsonl" 2>/dev/null && return 0; sleep 0.2; done; echo "never saw \$1"; exit 1; }
until_trace '"state":"Home"'
sleep 0.5
click() { xdotool mousemove --window \$win \$1 \$2; sleep 0.2; xdotool mousedown 1; sleep 0.15; xdotool mouseup 1; sleep 0.8; }
click 490 55     # settings
click 270 519    # music switch
click 474 314    # close the panel
click 270 835    # play
until_trace '"state":"Playing"'
click 50 55      # back: an advert card, then home
until_trace '"event":"closed"'
until_trace '"state":"Home"' >/dev/null
sleep 0.5
# A drag turns the view on any screen (going home put the character back on the first step, facing ahead).
xdotool mousemove --window \$win 270 450; xdotool mousedown 1
for x in \$(seq 280 10 400); do xdotool mousemove --window \$win \$x 450; sleep 0.03; done
xdotool mouseup 1; sleep 0.5
kill -TERM \$pid   # ends the run cleanly: the dump is written
wait \$pid
SCRIPT
timeout 120 xvfb-run -a -s "-screen 0 600x1200x24" bash "$tmp/play.sh"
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
