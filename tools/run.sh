#!/usr/bin/env bash
# Installs what is missing, builds the product and starts the host application with the spring library.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSPRING_TESTS=OFF -DSPRING_BENCH=OFF
cmake --build build -j"$(nproc)"
if [ -x build/host/tvhost ]; then
  exec build/host/tvhost "$@"
fi
echo "The host application is not built yet; the library is in build/spring/."
