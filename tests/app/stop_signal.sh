#!/usr/bin/env bash
# SIGTERM ends a run promptly: between frames it quits cleanly (exit 0, the dump written); inside a frame
# that takes far longer (a level with 150,000 extra blocks to build) it still ends before that frame
# does, with a message and a non-zero status. Each signal is sent once the trace shows the run is where
# it should be, never after a set time.
. "$(dirname "${BASH_SOURCE[0]}")/prologue.sh"
source=$2

# Waits until the trace FILE holds a line matching PATTERN while the run PID goes on.
until_trace() {
    wait_for_trace "$1" "$2" 1 $3 && return 0
    kill -0 $3 2>/dev/null || { echo "the run ended before $2"; exit 1; }
    echo "never saw $2"; kill -KILL $3; exit 1
}

# A scripted step half a second in is traced between frames, once the frames that build home are over.
echo '[{"at": 0.5, "tap": "NoSuchControl"}]' >"$tmp/script.json"
"$zapper" --headless --frames 100000000 --data-dir "$tmp/data" --dump "$tmp/dump.json" --trace "$tmp/t.jsonl" \
    --script "$tmp/script.json" >"$tmp/out.txt" 2>&1 &
pid=$!
until_trace "$tmp/t.jsonl" '"kind":"tap"' $pid
kill -TERM $pid
wait $pid
status=$?
[ $status -eq 0 ] || { echo "a SIGTERM between frames: exit $status, wanted 0"; tail -5 "$tmp/out.txt"; exit 1; }
[ -s "$tmp/dump.json" ] || { echo "a SIGTERM between frames: no dump written"; exit 1; }

cp -r "$source/Src/Resources" "$tmp/Resources"
python3 - "$tmp/Resources/Maps/Map0.json" <<'PY' || exit 1
import json, sys
path = sys.argv[1]
level = json.load(open(path))
cube = lambda i: {"name": f"Block{i}", "transform": {"position": [(i % 300) * 0.3 - 45, 0.3, (i // 300) * 0.3]},
                  "components": [{"type": "MeshRenderer", "mesh": "Cube"}, {"type": "BoxCollider"}]}
level["children"].append({"name": "Rubble", "children": [cube(i) for i in range(150000)]})
json.dump(level, open(path, "w"))
PY
"$zapper" --headless --frames 100000000 --resources "$tmp/Resources" --data-dir "$tmp/data2" --trace "$tmp/t2.jsonl" \
    >"$tmp/out2.txt" 2>&1 &
pid=$!
# Home is traced just before its map is built: from then on the run is inside the long frame (about
# 17 s of building; the watchdog gives 3 s). Ending by the watchdog (its message, 128 + SIGTERM, and no
# frame traced after home's) shows the run did not wait for the frame, whatever the machine's load.
until_trace "$tmp/t2.jsonl" '"state":"Home"' $pid
kill -TERM $pid
wait $pid
status=$?
[ $status -eq 143 ] || { echo "a run cut short inside a frame exited $status, wanted 143"; tail -5 "$tmp/out2.txt"; exit 1; }
home_frame=$(grep '"state":"Home"' "$tmp/t2.jsonl" | head -1 | sed 's/.*"frame":\([0-9]*\).*/\1/')
last_frame=$(tail -1 "$tmp/t2.jsonl" | sed 's/.*"frame":\([0-9]*\).*/\1/')
[ "$last_frame" = "$home_frame" ] || { echo "the run went on to frame $last_frame after the signal"; exit 1; }
grep -q "stopped by a signal" "$tmp/out2.txt" || { echo "no message for the cut-short run"; tail -5 "$tmp/out2.txt"; exit 1; }
echo "stop signal: ok"
