#!/usr/bin/env bash
# Runs inside xvfb-run and a private D-Bus session: starts a PulseAudio daemon with null sinks for
# the audio tests, then ctest with the arguments given.
set -u
build=$1; shift

pulse_dir=$(mktemp -d "$XDG_RUNTIME_DIR/pulse.XXXXXX")
export PULSE_RUNTIME_PATH="$pulse_dir"
export PULSE_STATE_PATH="$pulse_dir"
pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit -n \
    --load="module-native-protocol-unix" \
    --load="module-null-sink sink_name=tallowen_speakers sink_properties=device.description=Speakers" \
    --load="module-null-sink sink_name=hdmi_tallowen_tv sink_properties=device.description=TV" \
    --load="module-always-sink" \
    >"$pulse_dir/pulseaudio.log" 2>&1 &
pulse_pid=$!
for _ in $(seq 1 50); do
    pactl info >/dev/null 2>&1 && break
    sleep 0.1
done
pactl set-default-sink tallowen_speakers >/dev/null 2>&1 || true

cd "$build" || exit 1
ctest --output-on-failure --parallel "${TALLOWEN_JOBS:-$(nproc)}" "$@"
status=$?

kill "$pulse_pid" 2>/dev/null
wait "$pulse_pid" 2>/dev/null
exit $status
