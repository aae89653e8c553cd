#!/usr/bin/env bash
# Runs inside xvfb-run and a private D-Bus session: starts a PulseAudio daemon with null sinks for
# the audio tests, then ctest with the arguments given.
set -u
build=$1; shift
source "$(dirname "$0")/pulse-sinks.sh"
start_pulse

cd "$build" || exit 1
ctest --output-on-failure --parallel "${TALLOWEN_JOBS:-$(nproc)}" "$@"
status=$?

stop_pulse
exit $status
