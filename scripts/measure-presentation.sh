#!/usr/bin/env bash
# What showing the game costs on a desktop without a graphics card: the real game in a virtual
# X display (Xvfb) with a window manager (openbox), on the demo data, left alone: the opening
# movie is skipped by its setting, then the whole title intro plays (no key is pressed, so
# nothing is skipped) and the town waits idle. For each phase it prints the game process's share
# of one core (all its threads, user+system time over wall time), its peak memory so far, and the
# X server's share. It runs once with SDL's default renderer (OpenGL on Mesa's software
# rasteriser where there is no graphics card) and once with SDL's software renderer.
#
#   bash scripts/measure-presentation.sh [--screen WIDTHxHEIGHT] [--town SECONDS] [--sound] [--keep]
#
# --screen   the virtual desktop (default 1920x1080); the game fills it, aspect kept
# --town     how long the idle town is measured (default 30 s)
# --sound    give the game SDL's dummy sound device, which takes the mixed sound at the real
#            rate, as a sound card would (by default SDL uses what the machine has, if anything)
# --keep     leave the game's standard error and a screenshot of each phase in
#            build/measure-presentation/
# Phase boundaries come from the replay tool on the same data (frames per mode at 60 a second);
# each phase is measured with a few seconds' margin at both ends.
set -euo pipefail
cd "$(dirname "$0")/.."

screen=1920x1080
town_seconds=30
keep=0
sound=0
while [ $# -gt 0 ]; do
  case "$1" in
    --screen) screen="$2"; shift 2 ;;
    --town) town_seconds="$2"; shift 2 ;;
    --sound) sound=1; shift ;;
    --keep) keep=1; shift ;;
    *) echo "usage: $0 [--screen WIDTHxHEIGHT] [--town SECONDS] [--sound] [--keep]" >&2; exit 2 ;;
  esac
done

# The virtual desktop and what SDL needs to draw there without a graphics card; xwd takes the
# screenshots. Only this script needs them.
bash scripts/install-deps.sh openbox xdotool libgl1-mesa-dri x11-apps

cmake -S . -B build/play -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORAND_TESTS=OFF \
      -DVELMORAND_BENCH=OFF >/dev/null
cmake --build build/play --target velmorand velmorand-replay
if cmake --build build/play --target make-demo-data >/dev/null 2>&1; then
  build/play/make-demo-data build/demo >/dev/null
fi
[ -f build/demo/TOWNDAT.BIN ] || { echo "no demo data in build/demo" >&2; exit 1; }

out=build/measure-presentation
rm -rf "$out"
mkdir -p "$out"
work=$(mktemp -d)
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[$i]}" 2>/dev/null || true; done
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do wait "${pids[$i]}" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# The game's own timeline on this data, with the opening movie skipped by its setting: frames per
# mode at 60 a second.
printf 'frames 9000\n' >"$work/idle.txt"
build/play/velmorand-replay build/demo "$work/idle.txt" --out "$work" --set Opening=1 >"$work/modes.txt"
title_frames=$(sed -n 's/^mode 5 ([a-z]*): \([0-9]*\) frames.*/\1/p' "$work/modes.txt")
[ -n "$title_frames" ] || { cat "$work/modes.txt" >&2; exit 1; }
title_end=$((title_frames / 60))
margin=3
phases=("title-intro $margin $((title_end - margin))"
        "idle-town $((title_end + 2 * margin)) $((title_end + 2 * margin + town_seconds))")

ticks=$(getconf CLK_TCK)
now() { date +%s.%N; }
# utime + stime of the whole process (all threads), in clock ticks.
cpu_ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }
peak_kib() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status"; }
sleep_until() { # seconds since $1
  local left
  left=$(awk -v s="$1" -v t="$2" -v n="$(now)" 'BEGIN { d = s + t - n; print (d > 0 ? d : 0) }')
  sleep "$left"
}

run_one() {
  local renderer="$1" display xvfb wm game start
  Xvfb -displayfd 1 -screen 0 "${screen}x24" -nolisten tcp >"$work/display" 2>"$work/xvfb.log" &
  xvfb=$!; pids+=("$xvfb")
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  display=":$(head -n1 "$work/display")"
  DISPLAY=$display openbox >"$work/openbox.log" 2>&1 &
  wm=$!; pids+=("$wm")
  sleep 1

  local config="$work/config-$renderer"
  mkdir -p "$config/velmorand"
  printf '[SOFTWARE\\Orvessa\\Velmorand]\nOpening=1\n' >"$config/velmorand/settings.txt"
  local env=(DISPLAY="$display" XDG_CONFIG_HOME="$config" VELMORAND_DIR="$PWD/build/demo")
  [ "$sound" = 1 ] && env+=(SDL_AUDIODRIVER=dummy)
  [ "$renderer" = software ] && env+=(SDL_RENDER_DRIVER=software)
  start=$(now)
  env "${env[@]}" build/play/velmorand 2>"$out/stderr-$renderer.txt" &
  game=$!; pids+=("$game")

  local phase name from to c0 x0 t0 c1 x1 t1
  for phase in "${phases[@]}"; do
    read -r name from to <<<"$phase"
    sleep_until "$start" "$from"
    kill -0 "$game" 2>/dev/null || { echo "the game ended early" >&2; cat "$out/stderr-$renderer.txt" >&2; exit 1; }
    c0=$(cpu_ticks "$game"); x0=$(cpu_ticks "$xvfb"); t0=$(now)
    sleep_until "$start" "$to"
    c1=$(cpu_ticks "$game"); x1=$(cpu_ticks "$xvfb"); t1=$(now)
    [ "$keep" = 1 ] && DISPLAY=$display xwd -root -silent >"$out/$renderer-$name.xwd" 2>/dev/null || true
    awk -v r="$renderer" -v p="$name" -v c="$((c1 - c0))" -v x="$((x1 - x0))" -v hz="$ticks" \
        -v w0="$t0" -v w1="$t1" -v kib="$(peak_kib "$game")" 'BEGIN {
      wall = w1 - w0
      printf "%-9s %-12s %5.0f s   game %6.1f %% of one core   peak %6.1f MiB   X server %5.1f %%\n",
             r, p, wall, 100 * c / hz / wall, kib / 1024, 100 * x / hz / wall
    }'
  done
  kill "$game" 2>/dev/null || true; wait "$game" 2>/dev/null || true
  kill "$wm" "$xvfb" 2>/dev/null || true; wait "$wm" "$xvfb" 2>/dev/null || true
  pids=()
}

echo "screen $screen; the title intro ends at ${title_end} s; sound: $([ "$sound" = 1 ] && echo "SDL's dummy device" || echo "what SDL finds")"
run_one default
run_one software
[ "$keep" = 1 ] && echo "kept in $out" || rm -rf "$out"
