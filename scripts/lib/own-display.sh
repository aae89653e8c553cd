#!/usr/bin/env bash
# Runs one test program on an X display of its own: own-display.sh PROGRAM [ARGS...].
# Tests run side by side; on one shared display their windows overlap, take the keyboard focus
# from one another and send each other pointer crossings, so a key or a click that a test sends can
# reach a window that has just lost the focus. A private Xvfb per test keeps the pointer and the
# focus its own. Xvfb picks a free display number itself (-displayfd), so parallel starts never meet.
set -u

dir=$(mktemp -d "${TMPDIR:-/tmp}/tallowen-display.XXXXXX")
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$dir/display" >/dev/null 2>"$dir/xvfb.log" &
xvfb=$!

# The display number arrives in one write once the server takes clients.
for _ in $(seq 1 500); do
    [ -s "$dir/display" ] && break
    if ! kill -0 "$xvfb" 2>/dev/null; then
        echo "own-display: Xvfb did not start:" >&2
        cat "$dir/xvfb.log" >&2
        rm -rf "$dir"
        exit 1
    fi
    sleep 0.01
done
number=$(head -n 1 "$dir/display")
if [ -z "$number" ]; then
    echo "own-display: Xvfb gave no display number" >&2
    kill "$xvfb" 2>/dev/null
    rm -rf "$dir"
    exit 1
fi
export DISPLAY=":$number"

# The test takes this process over, so that ctest's time-out reaches the test itself; the display
# goes when it ends, however it ends. Nothing here holds the test's output open.
test_pid=$$
(
    while kill -0 "$test_pid" 2>/dev/null; do sleep 0.2; done
    kill "$xvfb" 2>/dev/null
    rm -rf "$dir"
) >/dev/null 2>&1 </dev/null &

exec "$@"
