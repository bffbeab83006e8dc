#!/usr/bin/env bash
# The WebAssembly program under node plays as the native one: the same frames, the same bot's wins,
# presses and levels, traces of the same events, and dumps equal within a small float tolerance (libm
# and code generation differ: a robot may end a few millimetres apart after three levels).
# Usage: node_matches_native.sh NATIVE_ZAPPER WEB_BUILD_DIR
set -euo pipefail
native=$1
web=$2/zapper-node.js
[ -f "$web" ] || { echo "no web build at $2 (scripts/setup web builds it)"; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"   # the node program's relative paths are the working folder's

compare_runs() {  # name, arguments...
  local name=$1; shift
  "$native" --headless --ads none --data-dir "native-$name" --trace "native-$name.jsonl" \
    --dump "native-$name.json" "$@" > "native-$name.txt" 2>&1 || { echo "$name: native run failed"; cat "native-$name.txt"; exit 1; }
  node --no-experimental-fetch "$web" --headless --ads none --data-dir "web-$name" --trace "web-$name.jsonl" \
    --dump "web-$name.json" "$@" > "web-$name.txt" 2>&1 || { echo "$name: web run failed"; tail -20 "web-$name.txt"; exit 1; }
  diff <(grep -E '^autoplay: (level=|[0-9]+ of)' "native-$name.txt" | sed 's/ home: .*//') \
       <(grep -E '^autoplay: (level=|[0-9]+ of)' "web-$name.txt" | sed 's/ home: .*//') ||
    { echo "$name: the bot's results differ (native <, web >)"; exit 1; }
  python3 - "$name" <<'PY'
import json, sys
name = sys.argv[1]
TOLERANCE = 0.02  # metres or degrees: far below any gameplay difference

def walk(a, b, where, out):
    if isinstance(a, dict) and isinstance(b, dict):
        for k in sorted(set(a) | set(b)):
            if k not in a or k not in b:
                out.append(f"{where}/{k}: only in {'web' if k in b else 'native'}")
            else:
                walk(a[k], b[k], f"{where}/{k}", out)
    elif isinstance(a, list) and isinstance(b, list):
        if len(a) != len(b):
            out.append(f"{where}: {len(a)} items natively, {len(b)} on the web")
        for i, (x, y) in enumerate(zip(a, b)):
            walk(x, y, f"{where}/{i}", out)
    elif isinstance(a, float) or isinstance(b, float):
        if not isinstance(a, (int, float)) or not isinstance(b, (int, float)) or abs(a - b) > TOLERANCE:
            out.append(f"{where}: {a} natively, {b} on the web")
    elif a != b:
        out.append(f"{where}: {a!r} natively, {b!r} on the web")

problems = []
walk(json.load(open(f"native-{name}.json")), json.load(open(f"web-{name}.json")), "", problems)
def events(path):
    kinds = {}
    for line in open(path):
        e = json.loads(line)
        if e["kind"] in ("state", "press", "report", "ad", "haptic"):
            kinds.setdefault(e["kind"], []).append({k: v for k, v in e.items() if k not in ("time", "real", "frame")})
    return kinds
if events(f"native-{name}.jsonl") != events(f"web-{name}.jsonl"):
    problems.append("the traces' states, presses, reports, adverts or haptics differ")
for p in problems[:20]:
    print(f"{name}: {p}")
sys.exit(1 if problems else 0)
PY
  echo "$name: the web build matches the native one"
}

compare_runs frames --frames 300 --seed 5
compare_runs autoplay --autoplay 3 --seed 1
grep -q "autoplay: 3 of 3 levels won" web-autoplay.txt || { echo "the bot did not win three levels on the web"; exit 1; }
