#!/usr/bin/env bash
# Runs a harness over a planted fault: passes when the harness fails (exit 1) and says PATTERN.
# Usage: expect_failure.sh PATTERN COMMAND [ARGS...]   (exit 77, a skipped harness, passes through)
set -uo pipefail
pattern=$1
shift
out=$("$@" 2>&1)
status=$?
echo "$out"
[ $status -eq 77 ] && exit 77  # the harness cannot run here (a missing tool): skipped
if [ $status -ne 1 ]; then
    echo "expect_failure: the harness exited $status over a planted fault, wanted 1"
    exit 1
fi
if ! grep -qE -- "$pattern" <<<"$out"; then
    echo "expect_failure: the harness failed without saying /$pattern/"
    exit 1
fi
echo "expect_failure: the harness caught the planted fault"
