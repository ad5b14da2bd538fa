#!/bin/bash
# Runs the whole test suite while the machine is busy, as a developer's or
# CI's machine often is: a test that passes here does not hang on the wall
# clock or on how fast the machine is.
#   test-under-load.sh [BUSY]
# Builds first (unloaded: the build's speed is not under test), then starts
# BUSY processes that only spin (default: twice the cores), runs the suite
# (`make check`: every test program and the fuzz corpora), and stops them by
# their process ids, also when the suite fails or the run is interrupted.
# The exit code is the suite's. CTEST_ARGS is passed on to ctest.
set -u
cd "$(dirname "$0")/.."
BUSY=${1:-$(( 2 * $(nproc) ))}
busy=()
suite=""

stop() {
    # The suite runs in a process group of its own, whose id is its pid.
    if [ -n "$suite" ]; then
        kill -TERM -- "-$suite" 2>/dev/null
        wait "$suite" 2>/dev/null
        suite=""
    fi
    for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null; done
    for pid in "${busy[@]}"; do wait "$pid" 2>/dev/null; done
    busy=()
}
trap stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

make build fuzz-build || exit $?

for _ in $(seq "$BUSY"); do
    sh -c 'while :; do :; done' &
    busy+=($!)
done
echo "test-under-load: ${#busy[@]} busy processes on $(nproc) cores; load average $(cut -d' ' -f1-3 /proc/loadavg)"
start=$(date +%s)
set -m
make check &
suite=$!
set +m
wait "$suite"
rc=$?
suite=""
echo "test-under-load: the suite took $(( $(date +%s) - start )) s (exit $rc); load average $(cut -d' ' -f1-3 /proc/loadavg)"
exit $rc
