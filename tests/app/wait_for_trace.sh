# Sourced by the program tests that wait on a run's trace (and by scripts they write).
# wait_for_trace FILE PATTERN COUNT PID: returns once FILE holds COUNT lines matching PATTERN, reading
# the trace as it grows (tail follows the file's changes, so the wait ends with the line, not a time);
# fails when the run PID ends first, or after ten minutes against a hang.
wait_for_trace() {
    local file=$1 pattern=$2 count=$3 pid=$4
    # Process substitution: the reader is not waited for, so it may linger until its next line or
    # until PID ends, which --pid makes it notice.
    [ "$(grep -m "$count" -- "$pattern" < <(timeout 600 tail -n +1 -F --pid="$pid" "$file" 2>/dev/null) |
        wc -l)" -ge "$count" ]
}
