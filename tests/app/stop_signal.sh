#!/usr/bin/env bash
# SIGTERM ends a run promptly: between frames it quits cleanly (exit 0, the dump written); inside a frame
# that takes far longer (a level with 150,000 extra blocks to build) it still ends within seconds,
# with a message and a non-zero status.
. "$(dirname "${BASH_SOURCE[0]}")/prologue.sh"
source=$2

"$zapper" --headless --frames 100000000 --data-dir "$tmp/data" --dump "$tmp/dump.json" --trace "$tmp/t.jsonl" \
    >"$tmp/out.txt" 2>&1 &
pid=$!
for i in $(seq 300); do grep -q '"state":"Home"' "$tmp/t.jsonl" 2>/dev/null && break; sleep 0.1; done
sleep 0.5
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
# Home is traced just before its map is built: from then on the run is inside the long frame.
for i in $(seq 600); do grep -q '"state":"Home"' "$tmp/t2.jsonl" 2>/dev/null && break; sleep 0.1; done
sleep 0.3
start=$(date +%s)
kill -TERM $pid
wait $pid
status=$?
took=$(( $(date +%s) - start ))
[ $took -le 8 ] || { echo "a SIGTERM inside a long frame took $took s to end the run"; exit 1; }
[ $status -ne 0 ] || { echo "a run cut short inside a frame exited 0"; exit 1; }
grep -q "stopped by a signal" "$tmp/out2.txt" || { echo "no message for the cut-short run"; tail -5 "$tmp/out2.txt"; exit 1; }
echo "stop signal: ok"
