#!/usr/bin/env bash
# Builds everything with the sanitizers and warnings as errors, runs every test, then builds the
# fuzz targets with clang and runs each briefly over its seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/check-layers.sh
jobs=$(nproc)

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMORAND_SANITIZE=ON \
      -DVELMORAND_WERROR=ON >/dev/null
cmake --build build/test -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# Every test program runs whole in one process in three shuffled orders (seeds printed), as one
# game is played after another: a test that passed only in a process of its own would meet the
# state the last one left. tests_replay's tests each run the game as a process of their own, so
# ctest runs those one by one.
ctest --test-dir build/test -j "$jobs" --output-on-failure --timeout 300 -R '^Replay'
seeds="$((RANDOM % 99999 + 1)) $((RANDOM % 99999 + 1)) $((RANDOM % 99999 + 1))"
echo "one-process runs, shuffled with the seeds $seeds"
one_process() {
  local log="$1.seed$2.log"
  if "$1" --gtest_shuffle --gtest_random_seed="$2" >"$log" 2>&1; then
    echo "passed: $1 --gtest_shuffle --gtest_random_seed=$2"
  else
    tail -n 80 "$log"; echo "FAILED: $1 --gtest_shuffle --gtest_random_seed=$2"; return 1
  fi
}
export -f one_process
# The longest program first, so that it does not start last.
for t in build/test/tests_field build/test/tests_*; do
  if [[ -f $t && -x $t && $t != *tests_replay ]]; then for s in $seeds; do echo "$t $s"; done; fi
done | awk '!seen[$0]++' | xargs -P "$jobs" -n 2 bash -c 'one_process "$0" "$1"'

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
