#!/usr/bin/env bash
# Builds everything with the sanitizers and warnings as errors, and the players' release build
# with warnings as errors, runs every test, then builds the fuzz targets with clang and runs each
# briefly over its seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/check-layers.sh
jobs=$(nproc)

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMORAND_SANITIZE=ON \
      -DVELMORAND_WERROR=ON >/dev/null
cmake --build build/test -j "$jobs"
# The build players run (scripts/play.sh), with the benchmarks: the optimiser finds warnings that
# the Debug build never shows, and here they are errors too.
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORAND_WERROR=ON \
      -DVELMORAND_TESTS=OFF >/dev/null
cmake --build build/release -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
ctest --test-dir build/test -j "$jobs" --output-on-failure --timeout 300

if ls fuzz/*.cpp >/dev/null 2>&1; then
  CXX=clang++ CXXFLAGS="-fsanitize=fuzzer-no-link,address,undefined -g" \
    cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORAND_FUZZ=ON \
          -DVELMORAND_TESTS=OFF -DVELMORAND_BENCH=OFF -DVELMORAND_SDL=OFF >/dev/null
  cmake --build build/fuzz -j "$jobs" --target fuzz_targets
  for f in build/fuzz/fuzz_*; do
    name=$(basename "$f"); name=${name#fuzz_}
    corpus="fuzz/corpus/$name"
    mkdir -p "build/fuzz/work/$name"
    echo "fuzzing $name"
    "$f" -max_total_time=15 -print_final_stats=0 "build/fuzz/work/$name" \
         $( [ -d "$corpus" ] && echo "$corpus" ) >"build/fuzz/$name.log" 2>&1 \
      || { tail -n 40 "build/fuzz/$name.log"; exit 1; }
  done
fi
