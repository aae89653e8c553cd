#!/usr/bin/env bash
# Runs inside xvfb-run and a private D-Bus session: starts a PulseAudio daemon with null sinks for
# the audio tests, then ctest with the arguments given.
set -u
build=$1; shift
source "$(dirname "$0")/pulse-sinks.sh"
start_pulse

# The software renderer starts a thread per processor in every window; with many windowed tests
# side by side that alone saturates the machine.
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}

cd "$build" || exit 1
ctest --output-on-failure --parallel "${TALLOWEN_JOBS:-$(nproc)}" "$@"
status=$?

stop_pulse
exit $status
