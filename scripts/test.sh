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
# The committed fuzz seeds are the ones the seed maker writes (half a second).
bash scripts/check-fuzz-seeds.sh build/test/make-fuzz-seeds

if ls fuzz/*.cpp >/dev/null 2>&1; then
  # Pixel and sample loops carry no coverage feedback (fuzz/coverage-ignore.txt): they keep
  # their memory checks but cost the fuzzer most of its time.
  CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORAND_FUZZ=ON \
        -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -g -fsanitize-coverage-ignorelist=$PWD/fuzz/coverage-ignore.txt" \
        -DVELMORAND_TESTS=OFF -DVELMORAND_BENCH=OFF -DVELMORAND_SDL=OFF >/dev/null
  cmake --build build/fuzz -j "$jobs" --target fuzz_targets
  # The targets run side by side, half the cores at once, in about four minutes in all; the
  # slow ones (a game frame or a whole picture for each input) get three times the time of the
  # others and start first. Each says how many inputs it ran.
  slow=" OpeningScript OpeningPictures MessageText EffectSample MapBuild ScriptRun "
  parallel=$(( jobs / 2 > 0 ? jobs / 2 : 1 ))
  runs=() shares=0
  for f in build/fuzz/fuzz_*; do
    name=${f##*/fuzz_}
    if [[ $slow == *" $name "* ]]; then runs=("3 $f" "${runs[@]}"); shares=$((shares + 3)); else runs+=("1 $f"); shares=$((shares + 1)); fi
  done
  export FUZZ_SHARE_SECONDS=${FUZZ_SHARE_SECONDS:-$(( 240 * parallel / shares ))}
  # The targets' program folders go into one folder of this run's own, in memory where the
  # system has it, which goes when the script ends, however it ends.
  VELMORAND_FUZZ_TMP=$(mktemp -d /dev/shm/velmorand-fuzz-run-XXXXXX 2>/dev/null || mktemp -d)
  export VELMORAND_FUZZ_TMP
  trap 'rm -rf "$VELMORAND_FUZZ_TMP"' EXIT
  fuzz_one() {
    local seconds=$(( $1 * FUZZ_SHARE_SECONDS )) name corpus log
    name=${2##*/fuzz_}
    corpus="fuzz/corpus/$name"
    log="build/fuzz/$name.log"
    mkdir -p "build/fuzz/work/$name"
    if ! "$2" -max_total_time="$seconds" -print_final_stats=1 "build/fuzz/work/$name" \
         $( [ -d "$corpus" ] && echo "$corpus" ) >"$log" 2>&1; then
      echo "fuzzing $name failed:"; tail -n 40 "$log"; return 1
    fi
    echo "fuzzed $name: $(grep -o 'number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') inputs in $seconds s"
  }
  export -f fuzz_one
  printf '%s\n' "${runs[@]}" | xargs -P "$parallel" -L 1 bash -c 'fuzz_one "$@"' _
fi
