#!/bin/sh
# Runs every reader's fuzz harness of a fuzz build side by side.
#   run-fuzz.sh BUILD SECONDS
# With SECONDS 0 each harness only replays its corpus once, which gives the
# same result on every run (what the test run uses).
# Each harness starts from its seed corpus (fuzz/corpus/<reader>/, never
# written to) and keeps what it finds in BUILD/corpus/<reader>/; a crash,
# hang, sanitizer report or oversized allocation is saved under
# BUILD/findings/ and fails the run (leaks are checked once, at exit). Logs go to
# BUILD/logs/<reader>.log; the executions of each harness are printed.
set -u
BUILD=$1
SECONDS_EACH=$2
JOBS=${JOBS:-$(nproc)}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
READERS=$(cd "$ROOT/fuzz" && ls *_fuzz.cpp | sed 's/_fuzz\.cpp$//')

# One thread each: libsquish unpacks with OpenMP, whose spinning threads
# crawl when the harnesses share the machine.
export OMP_NUM_THREADS=1
mkdir -p "$BUILD/logs" "$BUILD/findings"
printf '%s\n' $READERS | xargs -P "$JOBS" -I{} sh -c '
    r={}
    mkdir -p "$0/corpus/$r"
    if [ "$1" = 0 ]; then limit="-runs=0"; else limit="-max_total_time=$1"; fi
    "$0/fuzz/${r}_fuzz" $limit -timeout=10 -detect_leaks=0 -rss_limit_mb=2048 \
        -malloc_limit_mb=256 -print_final_stats=1 -artifact_prefix="$0/findings/$r-" \
        "$0/corpus/$r" "$2/fuzz/corpus/$r" >"$0/logs/$r.log" 2>&1
    rc=$?
    runs=$(sed -n "s/^stat::number_of_executed_units: *//p" "$0/logs/$r.log")
    if [ $rc -eq 0 ]; then
        echo "$r: ${runs:-?} executions, clean"
    else
        echo "$r: FAILED (see $0/logs/$r.log)"
        exit 1
    fi' "$BUILD" "$SECONDS_EACH" "$ROOT"
