#!/usr/bin/env bash
# Runs every test program of the build (tests_* of build/test, or of BUILD_DIR) whole in one
# process, in a shuffled order, once for each of three seeds, all side by side: a test that passes
# alone under ctest but fails here leans on state another test left behind. tests_replay, by far
# the longest, runs in shards (each shard one shuffled process), so that the whole run takes
# about as long as the slowest other program.
#
#   scripts/run-shuffled.sh [SEED...]      three seeds are picked at random when none is given
#
# Each line says the program (and shard), the seed and the outcome; the output of every failing
# run follows at the end, with the command that repeats it. Exits 1 when any run failed.
# BUILD_DIR (build/test), REPLAY_SHARDS (6), JOBS (the cores) and RUN_TIMEOUT (1200 seconds a
# run, past which it counts as failed) change the defaults.
set -uo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${BUILD_DIR:-build/test}" && pwd) || exit 2
shards=${REPLAY_SHARDS:-6}
jobs=${JOBS:-$(nproc)}

seeds=("$@")
if [ ${#seeds[@]} -eq 0 ]; then
  for _ in 1 2 3; do seeds+=($(( (RANDOM << 15 | RANDOM) % 99999 + 1 ))); done
fi
echo "seeds: ${seeds[*]}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

programs=()
for f in "$build"/tests_*; do
  [[ -f $f && -x $f ]] && programs+=("${f##*/}")
done
if [ ${#programs[@]} -eq 0 ]; then
  echo "no test programs in $build (build it first)"
  exit 2
fi

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

# One run: program, seed, shard index (- for the whole program). Writes the output into its log
# and one line "result program[shard] seed seconds" into the results.
run_one() {
  local program=$1 seed=$2 shard=$3 name log start status result
  name=$program
  [ "$shard" != - ] && name="$program[shard $shard/$REPLAY_SHARDS]"
  log="$LOGS/$program.$seed.$shard.log"
  start=$SECONDS
  # The shell's own word on a crash ("Aborted") stays out of the way: the log has the report.
  if [ "$shard" = - ]; then
    { (cd "$BUILD" && exec timeout -k 30 "$RUN_TIMEOUT" "./$program" --gtest_shuffle --gtest_random_seed="$seed") >"$log" 2>&1; } 2>/dev/null
  else
    { (cd "$BUILD" && GTEST_TOTAL_SHARDS=$REPLAY_SHARDS GTEST_SHARD_INDEX=$shard \
        exec timeout -k 30 "$RUN_TIMEOUT" "./$program" --gtest_shuffle --gtest_random_seed="$seed") >"$log" 2>&1; } 2>/dev/null
  fi
  status=$?
  result=passed
  [ $status -ne 0 ] && result="FAILED (exit $status)"
  [ $status -eq 124 ] && result="FAILED (timed out)"
  printf '%-34s seed %-6s %-18s %4d s\n' "$name" "$seed" "$result" $(( SECONDS - start ))
  [ $status -ne 0 ] && echo "$log" >>"$LOGS/failed"
  return 0
}
export -f run_one
export LOGS=$logs BUILD=$build REPLAY_SHARDS=$shards RUN_TIMEOUT=${RUN_TIMEOUT:-1200}

# The longest runs start first (the replay shards, then the field, the town and the SDL programs),
# so that no long run starts last.
slow=" tests_field tests_town tests_sdl "
start=$SECONDS
{
  for seed in "${seeds[@]}"; do
    for program in "${programs[@]}"; do
      if [ "$program" = tests_replay ]; then
        for (( i = 0; i < shards; ++i )); do echo "$program $seed $i"; done
      fi
    done
  done
  for seed in "${seeds[@]}"; do
    for program in "${programs[@]}"; do
      [[ $slow == *" $program "* ]] && echo "$program $seed -"
    done
  done
  for seed in "${seeds[@]}"; do
    for program in "${programs[@]}"; do
      [[ $program != tests_replay && $slow != *" $program "* ]] && echo "$program $seed -"
    done
  done
} >"$logs/runs"
xargs -P "$jobs" -L 1 bash -c 'run_one "$@"' _ <"$logs/runs"
wall=$(( SECONDS - start ))

runs=$(wc -l <"$logs/runs")
failed=0
[ -f "$logs/failed" ] && failed=$(wc -l <"$logs/failed")
if [ "$failed" -gt 0 ]; then
  while read -r log; do
    base=${log##*/}
    base=${base%.log}
    shard=${base##*.}
    rest=${base%.*}
    seed=${rest##*.}
    program=${rest%.*}
    echo
    if [ "$shard" = - ]; then
      echo "==== $program, seed $seed: cd $build && ./$program --gtest_shuffle --gtest_random_seed=$seed"
    else
      echo "==== $program shard $shard, seed $seed: cd $build && GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$shard ./$program --gtest_shuffle --gtest_random_seed=$seed"
    fi
    if grep -q '^\[  FAILED  \] .* listed below:' "$log"; then
      # Each failure's message, then the list of the failed tests.
      grep -A 4 ': Failure$' "$log" | head -n 80
      sed -n '/^\[  FAILED  \] .* listed below:/,$p' "$log"
    else
      # The program ended before its summary: the sanitizer's or the signal's report is last.
      echo "(it ended in $(grep -E '^\[ RUN      \]' "$log" | tail -n 1 | cut -c 14-))"
      tail -n 40 "$log"
    fi
  done <"$logs/failed"
  echo
fi
echo "$((runs - failed)) passed, $failed failed"
echo "seeds ${seeds[*]}, $runs runs in $wall s"
[ "$failed" -eq 0 ]
