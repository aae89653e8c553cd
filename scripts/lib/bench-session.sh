#!/usr/bin/env bash
# Runs inside xvfb-run: every benchmark whose name holds the filter, one after the other, with a
# PulseAudio daemon with null sinks for the audio benchmarks.
set -u
dir=$1
filter=${2:-}
source "$(dirname "$0")/pulse-sinks.sh"
start_pulse
for bench in "$dir"/*_bench; do
    [ -x "$bench" ] || continue
    name=$(basename "$bench")
    case "$name" in *"$filter"*) ;; *) continue ;; esac
    echo "== $name"
    "$bench" || echo "($name exited with $?)"
done
stop_pulse
