#!/usr/bin/env bash
# Builds the Debian package of the host and the spring library: build/tvhost_VERSION_ARCH.deb.
# Usage: tools/package.sh [build-folder]
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
build=${1:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${SPRING_CMAKE_ARGS:-}
cmake --build "$build" -j"$(nproc)"
(cd "$build" && cpack -G DEB)
