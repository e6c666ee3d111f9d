#!/usr/bin/env bash
# Downloads a 32 KiB and a 64 KiB image into the simulated board at the default delay and compares the
# wall time with the pacing's own time (11 pauses of 2 µs per byte, two releases of 2 × 41 ms).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target vload2 >/dev/null
out=bench/out
mkdir -p "$out"
vload=build/default/loader/vload2

printf '%-8s %12s %12s %10s\n' size wall_ms pacing_ms overhead
for kib in 32 64; do
    image="$out/image_${kib}k.bin"
    head -c $((kib * 1024)) /dev/urandom >"$image"
    rm -f "$out/board.bin"
    start=$(date +%s%N)
    VLOAD_PORT="sim:$out/board.bin" "$vload" "$image" O 0000 >/dev/null
    end=$(date +%s%N)
    wall_us=$(((end - start) / 1000))
    pacing_us=$((kib * 1024 * 11 * 2 + 2 * 2 * 41000))
    overhead=$(awk -v w="$wall_us" -v p="$pacing_us" 'BEGIN { printf "%.1f%%", (w - p) * 100 / p }')
    printf '%-8s %12.1f %12.1f %10s\n' "${kib}KiB" "$(echo "$wall_us/1000" | bc -l)" \
        "$(echo "$pacing_us/1000" | bc -l)" "$overhead"
    cmp -n $((kib * 1024)) "$image" "$out/board.bin" >/dev/null || { echo "board differs from the image"; exit 1; }
done
