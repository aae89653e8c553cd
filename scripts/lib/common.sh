# Shared by the scripts: where things are, and a private runtime folder.
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# TALLOWEN_JOBS caps build and test parallelism on a shared machine.
jobs=${TALLOWEN_JOBS:-$(nproc 2>/dev/null || echo 4)}

ensure_setup() {
    bash "$repo/scripts/setup"
}

configure_and_build() {
    local preset=$1; shift
    # Configured again when the presets changed since, so a tree picks up their new settings.
    if [ ! -f "$repo/build/$preset/build.ninja" ] || [ "$repo/CMakePresets.json" -nt "$repo/build/$preset/CMakeCache.txt" ]; then
        cmake --preset "$preset" -S "$repo" >/dev/null
    fi
    cmake --build "$repo/build/$preset" --parallel "$jobs" "$@"
}

make_runtime_dir() {
    if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ ! -d "$XDG_RUNTIME_DIR" ] || [ ! -O "$XDG_RUNTIME_DIR" ]; then
        XDG_RUNTIME_DIR=$(mktemp -d /tmp/tallowen-xdg.XXXXXX)
        export XDG_RUNTIME_DIR
    fi
    chmod 700 "$XDG_RUNTIME_DIR"
}
