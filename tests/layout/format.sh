#!/usr/bin/env bash
# Every C++ file git tracks reads as the project's .clang-format lays it out. A file that drifts is
# named with its first differing line; `clang-format -i FILE` mends it.
# Usage: format.sh REPO_ROOT
set -u
root=${1:?usage: format.sh REPO_ROOT}
cd "$root" || exit 2
command -v clang-format >/dev/null || { echo "no clang-format: skipped"; exit 77; }
mapfile -t files < <(git ls-files '*.cpp' '*.h' 2>/dev/null)
[ ${#files[@]} -gt 0 ] || { echo "no C++ files found (not a git checkout?)"; exit 1; }
drift=$(clang-format --dry-run "${files[@]}" 2>&1 | grep -E '^[^ ]+\.(cpp|h):[0-9]+:[0-9]+: (warning|error)' | cut -d: -f1,2 |
    sort -u -t: -k1,1)
if [ -n "$drift" ]; then
    echo "Files that drift from .clang-format (first line that differs); run clang-format -i on them:"
    echo "$drift"
    exit 1
fi
exit 0
