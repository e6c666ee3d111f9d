#!/usr/bin/env bash
# The firmware loop on the simulated board: a 32 KiB image as Intel HEX is watched (--watch), and
# a one-byte change is renamed over it, again and again. Times from the rename to the byte in the
# board (--delta; target: under 0.15 s; the floor is the opening release, 2 x 41 ms, and one write
# cycle), and the full reload of every version without --delta against its pacing (11 pauses of
# 2 us a byte, two releases of 2 x 41 ms; target: under 10 % over it).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target vload2 >/dev/null
command -v objcopy >/dev/null || { echo "objcopy (binutils) is needed to write Intel HEX"; exit 1; }
out=bench/out/watch
rm -rf "$out"
mkdir -p "$out"
vload=$PWD/build/default/loader/vload2
rounds=${ROUNDS:-10}
kib=32

head -c $((kib * 1024)) /dev/urandom >"$out/image.bin"
objcopy -I binary -O ihex "$out/image.bin" "$out/image.hex"

now_us() { echo $(($(date +%s%N) / 1000)); }
byte_at() { od -A n -t x1 -j "$1" -N 1 "$out/board.bin" | tr -d ' '; }
loads() {
    local n
    n=$(grep -c ' bytes sent in ' "$out/watch.log" 2>/dev/null) || true
    echo "${n:-0}"
}
# Waits for $1 status lines, looking every $2 s (a busy look would take the CPU from the pacing).
wait_loads() { while [ "$(loads)" -lt "$1" ]; do sleep "${2:-0.005}"; done; }

# Starts a watch with the extra options given; the first load is done when it returns.
start_watch() {
    rm -f "$out/board.bin" "$out/watch.log"
    (cd "$out" && VLOAD_PORT=sim:board.bin exec "$vload" image.hex h 0000 --watch "$@" \
        </dev/null >watch.log 2>&1) &
    watcher=$!
    wait_loads 1 0.2
}
stop_watch() {
    kill -TERM "$watcher"
    wait "$watcher" || true
}

# One version: byte $1 of the image becomes $2; written beside the name and renamed over it.
new_version() {
    printf "$(printf '\\x%02x' "$2")" | dd of="$out/image.bin" bs=1 seek="$1" conv=notrunc status=none
    objcopy -I binary -O ihex "$out/image.bin" "$out/next.hex"
}

echo "--delta: one byte changed in a $kib KiB Intel HEX image, from the rename to the board"
start_watch --delta
printf '%-6s %8s %14s %16s\n' round address board_ms status_line_ms
worst=0
for ((r = 1; r <= rounds; r++)); do
    address=$((RANDOM % (kib * 1024)))
    value=$(((0x$(byte_at "$address") + 1) % 256))
    new_version "$address" "$value"
    start=$(now_us)
    mv "$out/next.hex" "$out/image.hex"
    while [ "$((0x$(byte_at "$address")))" -ne "$value" ]; do :; done
    in_board=$(($(now_us) - start))
    wait_loads $((r + 1))
    status_line=$(($(now_us) - start))
    ((in_board > worst)) && worst=$in_board
    printf '%-6s %8s %14.1f %16.1f\n' "$r" "$(printf '%04X' "$address")" \
        "$(echo "$in_board/1000" | bc -l)" "$(echo "$status_line/1000" | bc -l)"
done
stop_watch
grep ' delta load: ' "$out/watch.log" | tail -1
awk -v w="$worst" 'BEGIN { printf "worst: %.1f ms in the board (target under 150 ms)\n", w / 1000 }'

echo
echo "full reloads without --delta: the watch's own time against the pacing"
start_watch
pacing_ms=$(awk -v k="$kib" 'BEGIN { print (k * 1024 * 11 * 2 + 4 * 41000) / 1000 }')
for ((r = 1; r <= 3; r++)); do
    new_version $((RANDOM % (kib * 1024))) $((RANDOM % 256))
    mv "$out/next.hex" "$out/image.hex"
    wait_loads $((r + 1)) 0.2
done
stop_watch
grep ' full load: ' "$out/watch.log" | sed 's/.* sent in \([0-9.]*\) s.*/\1/' |
    awk -v p="$pacing_ms" '{ printf "full load %d: %.1f ms, pacing %.1f ms, %+.1f %%\n", NR, $1 * 1000, p, ($1 * 1000 - p) * 100 / p }'
