#!/usr/bin/env bash
# Times hexconv against objcopy and srec_cat on two Intel HEX inputs and prints the ratios:
#   (a) a full 64 KiB image, (b) 16 MB of records that overwrite each other.
# Usage: bench/hexconv_bench.sh [runs]   (HEXCONV=path uses an already built program)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
out=bench/out
mkdir -p "$out"

if ! command -v srec_cat >/dev/null || ! command -v objcopy >/dev/null; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq srecord binutils
fi

hexconv=${HEXCONV:-}
if [ -z "$hexconv" ]; then
    cmake -S . -B build/hexconv-bench -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build build/hexconv-bench -j2 --target hexconv >/dev/null
    hexconv=build/hexconv-bench/hexconv/hexconv
fi

# Intel HEX with 16-byte records and correct checksums (objcopy and srec_cat check them); data from
# an LCG. order=sequential: addresses 0000H-FFF0H in turn; order=scattered: each record at an address
# drawn from the LCG, so records overwrite each other in no order and none continues the one before.
make_intel() {
    awk -v lines="$1" -v order="$2" 'BEGIN {
        seed = 12345
        for (n = 0; n < lines; n++) {
            if (order == "scattered") {
                seed = (seed * 1103515245 + 12345) % 2147483648
                address = (int(seed / 65536) % 4096) * 16
            } else {
                address = (n * 16) % 65536
            }
            sum = 16 + int(address / 256) + address % 256
            line = sprintf(":10%04X00", address)
            for (i = 0; i < 16; i++) {
                seed = (seed * 1103515245 + 12345) % 2147483648
                b = int(seed / 65536) % 256
                sum += b
                line = line sprintf("%02X", b)
            }
            printf "%s%02X\n", line, (256 - sum % 256) % 256
        }
        print ":00000001FF"
    }'
}

# 4,096 records fill 64 KiB; 381,300 records of 44 bytes make 16 MB.
[ -s "$out/full64k.hex" ] || make_intel 4096 sequential >"$out/full64k.hex"
[ -s "$out/overwrite16m.hex" ] || make_intel 381300 scattered >"$out/overwrite16m.hex"

# Best of several runs, in microseconds.
best_us() {
    local best=""
    for _ in $(seq "$runs"); do
        local start end us
        start=$(date +%s%N)
        "$@" </dev/null >/dev/null 2>&1
        end=$(date +%s%N)
        us=$(( (end - start) / 1000 ))
        if [ -z "$best" ] || [ "$us" -lt "$best" ]; then best=$us; fi
    done
    echo "$best"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / (b > 0 ? b : 1) }'; }

for name in full64k overwrite16m; do
    in="$out/$name.hex"
    h=$(best_us "$hexconv" "$in" "$out/$name.hexconv.bin" I)
    o=$(best_us objcopy -I ihex -O binary "$in" "$out/$name.objcopy.bin")
    s=$(best_us srec_cat -multiple -disable-sequence-warning "$in" -Intel \
        -o "$out/$name.srec_cat.bin" -Binary)
    agree=yes
    cmp -s "$out/$name.hexconv.bin" "$out/$name.objcopy.bin" || agree=no
    cmp -s "$out/$name.hexconv.bin" "$out/$name.srec_cat.bin" || agree=no
    ms() { awk -v us="$1" 'BEGIN { printf "%.2f", us / 1000 }'; }
    printf '%-13s %9s bytes  hexconv %8s ms  objcopy %8s ms  srec_cat %8s ms  ' \
        "$name" "$(stat -c %s "$in")" "$(ms "$h")" "$(ms "$o")" "$(ms "$s")"
    printf 'objcopy/hexconv %6s  srec_cat/hexconv %6s  outputs agree: %s\n' \
        "$(ratio "$o" "$h")" "$(ratio "$s" "$h")" "$agree"
done
