#!/usr/bin/env bash
# Downloads a 32 KiB and a 64 KiB image into the simulated board, and the 64 KiB image through the
# real port path (PpdevAdapter over the preloaded ppdev stand-in of the tests), at the default delay,
# and compares the wall time with the pacing's own time (11 pauses of 2 µs per byte, two releases of
# 2 × 41 ms). Target: under 10 % over it.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target vload2 fake_ppdev >/dev/null
out=bench/out
mkdir -p "$out"
vload=build/default/loader/vload2
fake=build/default/tests/fake_ppdev/libfake_ppdev.so

# One download of $2 KiB; $1 names the adapter: sim or ppdev.
download() {
    local adapter=$1 kib=$2 image="$out/image_${2}k.bin"
    head -c $((kib * 1024)) /dev/urandom >"$image"
    rm -rf "$out/board.bin" "$out/fake"
    local start end
    if [ "$adapter" = sim ]; then
        start=$(date +%s%N)
        VLOAD_PORT="sim:$out/board.bin" "$vload" "$image" O 0000 >/dev/null
        end=$(date +%s%N)
        board="$out/board.bin"
    else
        mkdir -p "$out/fake/proc/parport0"
        printf '888\t1912\n' >"$out/fake/proc/parport0/base-addr"
        start=$(date +%s%N)
        LD_PRELOAD="$PWD/$fake" FAKE_PPDEV_DIR="$out/fake" VLOAD_PORT= "$vload" "$image" O 0000 >/dev/null
        end=$(date +%s%N)
        board="$out/fake/board.bin"
    fi
    local wall_us=$(((end - start) / 1000))
    local pacing_us=$((kib * 1024 * 11 * 2 + 2 * 2 * 41000))
    local overhead
    overhead=$(awk -v w="$wall_us" -v p="$pacing_us" 'BEGIN { printf "%.1f%%", (w - p) * 100 / p }')
    printf '%-8s %-6s %12.1f %12.1f %10s\n' "${kib}KiB" "$adapter" "$(echo "$wall_us/1000" | bc -l)" \
        "$(echo "$pacing_us/1000" | bc -l)" "$overhead"
    cmp -n $((kib * 1024)) "$image" "$board" >/dev/null || { echo "board differs from the image"; exit 1; }
}

printf '%-8s %-6s %12s %12s %10s\n' size port wall_ms pacing_ms overhead
download sim 32
download sim 64
download ppdev 64
