#!/usr/bin/env bash
# Runs inside a private D-Bus session: starts a PulseAudio daemon with null sinks for the audio
# tests, then ctest with the arguments given, TALLOWEN_TEST_RUNS times in a row (once by default)
# unless a run fails. Every test starts its own virtual display (scripts/lib/own-display.sh).
set -u
build=$1; shift
source "$(dirname "$0")/pulse-sinks.sh"
start_pulse

# The software renderer starts a thread per processor in every window; with many windowed tests
# side by side that alone saturates the machine.
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}

cd "$build" || exit 1
runs=${TALLOWEN_TEST_RUNS:-1}
status=0
# No test is run twice to make a run pass: a test that fails sometimes is a race to find.
for ((run = 1; run <= runs; run++)); do
    [ "$runs" -gt 1 ] && echo "=== run $run of $runs ($(date +%T), load $(cut -d' ' -f1-3 /proc/loadavg))"
    ctest --output-on-failure --parallel "${TALLOWEN_JOBS:-$(nproc)}" "$@"
    status=$?
    if [ $status -ne 0 ]; then
        [ "$runs" -gt 1 ] && echo "=== run $run of $runs failed"
        break
    fi
done
[ "$runs" -gt 1 ] && [ $status -eq 0 ] && echo "=== all $runs runs passed"

stop_pulse
exit $status
