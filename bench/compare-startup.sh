#!/usr/bin/env bash
# Starts the editor and Tiled, one after the other, on the same virtual X screen and prints
# for each the time from start to its first shown window and its peak memory, and the
# ratios, all from one run.
#
#   bench/compare-startup.sh [BUILD_DIR]    (default: build-bench)
#   QX_STARTUP_RUNS=N   starts of each program, the median kept (default 5)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build-bench}"
editor="$build/bin/quarrix-mapeditor"
runs="${QX_STARTUP_RUNS:-5}"
# After the window shows, each program runs this long before it is ended, so that what it
# does right after showing its window counts towards its peak memory too.
linger=1.5

"$root/scripts/install-deps" tiled time xvfb xdotool
[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DQX_BUILD_BENCH=ON -DQX_BUILD_TESTS=OFF -DQX_BUILD_ARTGEN=OFF >/dev/null
build_log="$(mktemp)"
cmake --build "$build" -j "$(nproc)" --target quarrix-mapeditor >"$build_log" 2>&1 ||
    { cat "$build_log" >&2; exit 1; }
rm -f "$build_log"

work="$(mktemp -d)"
display=":$((90 + RANDOM % 400))"
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
export DISPLAY="$display"
for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.05; done

# Both start as on a fresh account: no settings, no session to restore, the X11 platform.
unset QT_QPA_PLATFORM
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# Starts a program under /usr/bin/time, polls every 5 ms for a shown (mapped) window of its
# process, then ends it. Prints "milliseconds kib". "xdotool search --sync" polls only
# twice a second, too coarse for start-up times of a few hundred milliseconds.
start_once() {
    local home="$work/home.$RANDOM"
    mkdir -p "$home"
    local t0 t1
    t0="$(date +%s%N)"
    HOME="$home" /usr/bin/time -v -o "$work/time.txt" "$@" >/dev/null 2>&1 &
    local timer=$!
    local pid=""
    for _ in $(seq 2000); do
        pid="$(pgrep -P "$timer" | head -n 1 || true)"
        if [ -n "$pid" ] && xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; then
            t1="$(date +%s%N)"
            break
        fi
        sleep 0.005
    done
    sleep "$linger"
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    wait "$timer" 2>/dev/null || true
    [ -n "${t1:-}" ] || { echo "no window of $1 appeared" >&2; exit 1; }
    echo "$(((t1 - t0) / 1000000)) $(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time.txt")"
}

# The median start of `runs`, with the peak memory of that same start.
measure() {
    for _ in $(seq "$runs"); do start_once "$@"; done | sort -n | awk '{a[NR] = $0} END {print a[int((NR + 1) / 2)]}'
}

read -r ed_ms ed_kib < <(measure "$editor")
read -r tiled_ms tiled_kib < <(measure tiled)

printf '%-26s %12s %10s\n' "start to first window" "milliseconds" "peak MiB"
printf '%-26s %12d %10.1f\n' "quarrix-mapeditor" "$ed_ms" "$(awk "BEGIN {print $ed_kib / 1024}")"
printf '%-26s %12d %10.1f\n' "tiled" "$tiled_ms" "$(awk "BEGIN {print $tiled_kib / 1024}")"
awk "BEGIN {printf \"editor / Tiled: start-up %.2f, peak memory %.2f (target: at most 0.5 each)\n\", $ed_ms / $tiled_ms, $ed_kib / $tiled_kib}"
