#!/usr/bin/env bash
# Renders one 255 x 255 map to PNG twice, in one run: with "qxm render" and with Tiled's
# tmxrasterizer on the same blocks written as a TMX map over our own icon sheet. Prints
# each one's wall time (start-up and PNG writing included), peak memory, and the ratio.
#
#   bench/compare-render.sh [BUILD_DIR]     (default: build-bench)
#   QX_RENDER_RUNS=N   runs of each, the fastest kept (default 3)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build-bench}"
qxm="$build/bin/qxm"
runs="${QX_RENDER_RUNS:-3}"
sheet="$root/resources/art/icons.png"

"$root/scripts/install-deps" tiled time
# Builds qxm as it now is, so that a stale binary is never measured.
[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DQX_BUILD_BENCH=ON -DQX_BUILD_TESTS=OFF -DQX_BUILD_ARTGEN=OFF >/dev/null
build_log="$(mktemp)"
cmake --build "$build" -j "$(nproc)" --target qxm >"$build_log" 2>&1 ||
    { cat "$build_log" >&2; exit 1; }
rm -f "$build_log"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work"

# The same blocks for both: icons in patches, as a designed map has them, so that neither
# PNG encoder is handed an easy flat picture nor pure noise. No foreground blocks, so the
# editor's outline and Tiled's picture agree pixel for pixel.
python3 - "$work" "$sheet" <<'EOF'
import json, os, sys
work, sheet = sys.argv[1], sys.argv[2]
size = 255
def icon(x, y):
    patch = ((x // 6) * 7919 + (y // 4) * 104729) % 160
    return patch if (x + y) % 5 else (patch + x + y) % 160
rows = [[[icon(x, y), 0, 0, 0, 0] for x in range(size)] for y in range(size)]
robot = dict.fromkeys(["X", "Y", "XVel", "YVel", "Reserved", "Red", "Green", "Blue",
                       "Black", "AllKeys", "Wrench", "Bombs", "Fuel", "Gold", "Energy",
                       "Magnet", "Swords", "Lives", "Power", "MaxPower", "Equipment",
                       "SaveX", "SaveY"], 0)
doc = {"width": size, "height": size, "rows": rows, "messages": [""] * 256,
       "templates": [], "active": [], "robot": robot}
with open(os.path.join(work, "map.json"), "w") as f:
    json.dump(doc, f)
data = ",\n".join(",".join(str(icon(x, y) + 1) for x in range(size)) for y in range(size))
with open(os.path.join(work, "map.tmx"), "w") as f:
    f.write(f'''<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" orientation="orthogonal" renderorder="right-down" width="{size}" height="{size}" tilewidth="16" tileheight="16" infinite="0" nextlayerid="2" nextobjectid="1">
 <tileset firstgid="1" name="icons" tilewidth="16" tileheight="16" tilecount="160" columns="20">
  <image source="{sheet}" width="320" height="128"/>
 </tileset>
 <layer id="1" name="blocks" width="{size}" height="{size}">
  <data encoding="csv">
{data}
</data>
 </layer>
</map>
''')
EOF
"$qxm" build "$work/map.json" -o "$work/map.qxm"

# Runs a command `runs` times under /usr/bin/time -v; prints "seconds kib" of the fastest.
measure() {
    local best="" best_kib=""
    for _ in $(seq "$runs"); do
        /usr/bin/time -v -o "$work/time.txt" "$@" >/dev/null 2>&1
        local wall kib
        wall="$(awk -F': ' '/Elapsed \(wall clock\)/ {n = split($2, p, ":"); s = 0;
                 for (i = 1; i <= n; i++) s = s * 60 + p[i]; print s}' "$work/time.txt")"
        kib="$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time.txt")"
        if [ -z "$best" ] || awk "BEGIN {exit !($wall < $best)}"; then
            best="$wall"
            best_kib="$kib"
        fi
    done
    echo "$best $best_kib"
}

read -r qxm_s qxm_kib < <(measure "$qxm" render "$work/map.qxm" -o "$work/qxm.png" --no-highlight)
read -r tiled_s tiled_kib < <(measure tmxrasterizer "$work/map.tmx" "$work/tiled.png")

printf '%-22s %9s %12s %9s\n' "255 x 255 map to PNG" "seconds" "peak MiB" "PNG KiB"
printf '%-22s %9.3f %12.1f %9d\n' "qxm render" "$qxm_s" "$(awk "BEGIN {print $qxm_kib / 1024}")" \
    "$(($(stat -c %s "$work/qxm.png") / 1024))"
printf '%-22s %9.3f %12.1f %9d\n' "tmxrasterizer" "$tiled_s" "$(awk "BEGIN {print $tiled_kib / 1024}")" \
    "$(($(stat -c %s "$work/tiled.png") / 1024))"
awk "BEGIN {printf \"qxm render is %.2f x as fast as tmxrasterizer (target: at least 2 x); peak memory %.2f x\n\", $tiled_s / $qxm_s, $qxm_kib / $tiled_kib}"
