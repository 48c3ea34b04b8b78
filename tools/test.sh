#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test. Usage: tools/test.sh [build-folder]
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
# Widgets tests (and their discovery at build time) run without a display.
export QT_QPA_PLATFORM=offscreen
build=${1:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${SPRING_CMAKE_ARGS:-}
cmake --build "$build" -j"$(nproc)"
# The tests keep their settings (languages, window places) in the build, never in the user's own.
export XDG_CONFIG_HOME="$PWD/$build/test-config"
mkdir -p "$XDG_CONFIG_HOME"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" --timeout 300
