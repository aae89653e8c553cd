#!/usr/bin/env bash
# Runs inside xvfb-run: every benchmark whose name holds the filter, one after the other.
set -u
dir=$1
filter=${2:-}
for bench in "$dir"/*_bench; do
    [ -x "$bench" ] || continue
    name=$(basename "$bench")
    case "$name" in *"$filter"*) ;; *) continue ;; esac
    echo "== $name"
    "$bench" || echo "($name exited with $?)"
done
