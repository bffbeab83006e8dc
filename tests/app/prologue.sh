# Sourced first by every tests/app/*.sh, which ctest runs as `bash <test>.sh <program> <source tree>`:
# $zapper is the program, $tmp a fresh folder removed on exit (made writable first, for the tests that
# lock folders), and run_headless the usual run.
set -u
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
