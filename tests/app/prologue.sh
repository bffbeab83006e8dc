# Sourced first by every tests/app/*.sh, which ctest runs as `bash <test>.sh <program> <source tree>`:
# $zapper is the program, $tmp a fresh folder removed on exit (made writable first, for the tests that
# lock folders), run_headless the usual run, and trace_states and expect_no_errors read its trace.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/wait_for_trace.sh"
zapper=$1
tmp=$(mktemp -d)
trap 'chmod -R u+w "$tmp" 2>/dev/null; rm -rf "$tmp"' EXIT

# Runs the program headless on its own store ($tmp/data) with the given flags, its output in
# $tmp/out.txt; a non-zero exit fails the test with the output's tail. $run_seconds, when set, bounds
# the run.
run_headless() {
    ${run_seconds:+timeout "$run_seconds"} "$zapper" --headless --data-dir "$tmp/data" "$@" >"$tmp/out.txt" 2>&1
    local status=$?
    [ $status -eq 0 ] || { echo "exit $status"; tail -20 "$tmp/out.txt"; exit 1; }
}

# The states a trace FILE went through, each followed by a space ("Home Playing Win ").
trace_states() {
    grep -o '"kind":"state","state":"[A-Za-z]*"' "$1" | sed 's/.*"state":"//; s/"//' | tr '\n' ' '
}

# Fails the test, showing the lines, when the trace FILE holds a logged error; LABEL names the run in
# the message ("the run logged errors:").
expect_no_errors() {
    if grep '"kind":"log"' "$1" | grep -q '"level":"error"'; then
        echo "$2 logged errors:"; grep '"level":"error"' "$1" | head; exit 1
    fi
}

# A copy of the shipped content in DIR (links, but for the main scene) whose interstitials are paced by
# the interval alone, INTERVAL seconds (no grace for a new player, no levels needed between two): for
# runs that must meet adverts within a few levels.
content_paced_by_interval_only() {
    local dir=$1 interval=$2 shipped
    shipped="$(dirname "${BASH_SOURCE[0]}")/../../Src/Resources"
    mkdir -p "$dir/Scenes"
    for entry in "$shipped"/*; do [ "$(basename "$entry")" = Scenes ] || ln -s "$(realpath "$entry")" "$dir/"; done
    for scene in "$shipped"/Scenes/*; do ln -s "$(realpath "$scene")" "$dir/Scenes/"; done
    rm "$dir/Scenes/Main.json"
    python3 - "$shipped/Scenes/Main.json" "$dir/Scenes/Main.json" "$interval" <<'PY' || exit 1
import json, sys
scene = json.load(open(sys.argv[1]))
def visit(node):
    for c in node.get("components", []):
        if c.get("type") == "QVConfig":
            c.update(InterstitialInterval=float(sys.argv[3]), InterstitialAfterLevels=0,
                     InterstitialAfterSeconds=0, InterstitialLevelsBetween=0)
    for child in node.get("children", []) + node.get("roots", []):
        visit(child)
visit(scene)
json.dump(scene, open(sys.argv[2], "w"))
PY
}
