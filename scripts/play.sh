#!/usr/bin/env bash
# Builds the game and the demo data, then starts the game on them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# Release: the build players run is the fast one; CI builds the same configuration with warnings
# as errors, so it compiles here without a warning.
cmake -S . -B build/play -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORAND_TESTS=OFF \
      -DVELMORAND_BENCH=OFF >/dev/null
cmake --build build/play
if [ -x build/play/make-demo-data ]; then
  build/play/make-demo-data build/demo
fi
mkdir -p build/demo
VELMORAND_DIR="$PWD/build/demo" exec build/play/velmorand "$@"
