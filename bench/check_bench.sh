#!/usr/bin/env bash
# Times the dry runs of `vload2 --check` and `hexconv --check` on a 16 MB Intel HEX file against
# `srec_info` reading the same file, and prints the ratios. Target: both checks faster than
# srec_info (ratio above 1), so that checking first does not hold up a download.
# Usage: bench/check_bench.sh [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
out=bench/out
mkdir -p "$out"

if ! command -v srec_info >/dev/null; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq srecord
fi

cmake -S . -B build/check-bench -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build/check-bench -j2 --target vload2 hexconv >/dev/null
vload=build/check-bench/loader/vload2
hexconv=build/check-bench/hexconv/hexconv

# 16 MB of Intel HEX as srec_cat writes a large image: 32-byte records with correct checksums,
# data from an LCG, and a type 04 record before every 64 KiB (which the loader writes as data, so
# the check has findings to report: the type 04 records and the blocks written over each other).
hex="$out/check16m.hex"
if [ ! -s "$hex" ]; then
    awk 'BEGIN {
        seed = 12345
        size = 0
        for (n = 0; size < 16 * 1024 * 1024; n++) {
            address = (n * 32) % 65536
            if (address == 0) {
                segment = int(n * 32 / 65536)
                sum = 2 + 4 + int(segment / 256) + segment % 256
                line = sprintf(":02000004%04X%02X", segment, (256 - sum % 256) % 256)
                print line
                size += length(line) + 1
            }
            sum = 32 + int(address / 256) + address % 256
            line = sprintf(":20%04X00", address)
            for (i = 0; i < 32; i++) {
                seed = (seed * 1103515245 + 12345) % 2147483648
                b = int(seed / 65536) % 256
                sum += b
                line = line sprintf("%02X", b)
            }
            line = sprintf("%s%02X", line, (256 - sum % 256) % 256)
            print line
            size += length(line) + 1
        }
        print ":00000001FF"
    }' >"$hex"
fi

# Best of several runs, in microseconds; the checks end with status 1 (they find something).
best_us() {
    local best=""
    for _ in $(seq "$runs"); do
        local start end us
        start=$(date +%s%N)
        "$@" </dev/null >/dev/null 2>&1 || true
        end=$(date +%s%N)
        us=$(((end - start) / 1000))
        if [ -z "$best" ] || [ "$us" -lt "$best" ]; then best=$us; fi
    done
    echo "$best"
}

ms() { awk -v us="$1" 'BEGIN { printf "%.1f", us / 1000 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / (b > 0 ? b : 1) }'; }

s=$(best_us srec_info "$hex" -intel)
v=$(best_us "$vload" "$hex" h 0000 --check)
h=$(best_us "$hexconv" --check "$hex" "$out/check16m.bin" I)
printf '%s: %s bytes\n' "$hex" "$(stat -c %s "$hex")"
printf 'srec_info        %8s ms\n' "$(ms "$s")"
printf 'vload2 --check   %8s ms   srec_info/vload2 %s\n' "$(ms "$v")" "$(ratio "$s" "$v")"
printf 'hexconv --check  %8s ms   srec_info/hexconv %s\n' "$(ms "$h")" "$(ratio "$s" "$h")"
"$vload" "$hex" h 0000 --check | tail -n 3
