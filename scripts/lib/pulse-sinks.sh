# Sourced by the test and bench sessions: a private PulseAudio daemon whose null sinks are named
# like real outputs (speakers as the default, an HDMI TV, a USB headset and a Bluetooth speaker),
# so that playback really runs and the output list has every kind. stop_pulse ends it.
start_pulse() {
    pulse_dir=$(mktemp -d "$XDG_RUNTIME_DIR/pulse.XXXXXX")
    export PULSE_RUNTIME_PATH="$pulse_dir"
    export PULSE_STATE_PATH="$pulse_dir"
    pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit -n \
        --load="module-native-protocol-unix" \
        --load="module-null-sink sink_name=tallowen_speakers sink_properties=device.description=Speakers" \
        --load="module-null-sink sink_name=hdmi_tallowen_tv sink_properties=device.description=TV" \
        --load="module-null-sink sink_name=alsa_output.pci-0000_00_1f.3.hdmi-stereo sink_properties=\"device.description='Built-in Audio Digital Stereo (HDMI)'\"" \
        --load="module-null-sink sink_name=alsa_output.usb-Tally_Headset-00.analog-stereo sink_properties=\"device.description='USB Headset Analog Stereo'\"" \
        --load="module-null-sink sink_name=bluez_sink.00_11_22_33_44_55.a2dp_sink sink_properties=\"device.description='Tally Buds'\"" \
        --load="module-always-sink" \
        >"$pulse_dir/pulseaudio.log" 2>&1 &
    pulse_pid=$!
    for _ in $(seq 1 50); do
        pactl info >/dev/null 2>&1 && break
        sleep 0.1
    done
    pactl set-default-sink tallowen_speakers >/dev/null 2>&1 || true
}

stop_pulse() {
    kill "$pulse_pid" 2>/dev/null
    wait "$pulse_pid" 2>/dev/null
}
