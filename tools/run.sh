#!/usr/bin/env bash
# Installs what is missing, builds the product and starts the host application with the spring library.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
exec build/host/tvhost "$@"
