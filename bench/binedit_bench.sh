#!/usr/bin/env bash
# Times binedit's block commands against the usual tools on a 256 MiB file and prints each ratio
# (binedit's time / the peer's time; below 1 means binedit is faster). Best of three runs each.
# Usage: bench/binedit_bench.sh [path/to/binedit]
set -euo pipefail
cd "$(dirname "$0")/.."

binedit=${1:-}
if [ -z "$binedit" ]; then
    for candidate in build/default/binedit/binedit build/binedit/binedit/binedit; do
        [ -x "$candidate" ] && binedit=$candidate && break
    done
fi
[ -x "${binedit:-}" ] || { echo "binedit not built; give its path" >&2; exit 1; }

export LC_ALL=C
out=bench/out
mkdir -p "$out"
data=$out/binedit_bench.bin
size=$((256 * 1024 * 1024))
# Fresh random data on every run: the fill at the end overwrites it.
head -c "$size" /dev/urandom > "$data"
# A rare pattern (the random data holds it about never; grep and binedit both report 0 or 1 hits).
text=Zq8xW3kP
hex=5A71387857336B50

now() { date +%s.%N; }
# Best of three wall-clock times of a command line, in seconds.
best() {
    local best_time=""
    for _ in 1 2 3; do
        local start end t
        start=$(now)
        eval "$1" > /dev/null
        end=$(now)
        t=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }')
        if [ -z "$best_time" ] || awk -v t="$t" -v b="$best_time" 'BEGIN { exit !(t < b) }'; then
            best_time=$t
        fi
    done
    echo "$best_time"
}
binedit_run() { echo "printf '%s\\n' '$1' q | $binedit $data"; }

report() {
    local name=$1 ours=$2 theirs=$3 peer=$4 target=$5
    printf '%-28s binedit %7.3f s  %-22s %7.3f s  ratio %5.2f  (target %s)\n' \
        "$name" "$ours" "$peer" "$theirs" "$(awk -v a="$ours" -v b="$theirs" 'BEGIN { print a / b }')" "$target"
}

cat "$data" > /dev/null  # into the page cache, for both sides alike

report "C 0,FFFFFFF" "$(best "$(binedit_run 'C 0,FFFFFFF')")" "$(best "sum -s $data")" "sum -s" "<= 1.5"
report "S 0,FFFFFFF,$text" "$(best "$(binedit_run "S 0,FFFFFFF,$text")")" \
    "$(best "grep -c -F -a $text $data || true")" "grep -c -F -a" "<= 1.5"
report "B 0,FFFFFFF,$hex" "$(best "$(binedit_run "B 0,FFFFFFF,$hex")")" \
    "$(best "grep -c -F -a \$(printf '\\x5a\\x71\\x38\\x78\\x57\\x33\\x6b') $data || true")" \
    "grep -c -F -a" "<= 1.5"
report "D 0,FFFFFF (16 MiB)" "$(best "$(binedit_run 'D 0,FFFFFF')")" \
    "$(best "xxd -l 16777216 $data")" "xxd -l 16 MiB" "<= 0.6"
# The fill changes the file, so it comes last: both sides write 256 MiB of zeros over it.
report "F 0,FFFFFFF,0" "$(best "$(binedit_run 'F 0,FFFFFFF,0')")" \
    "$(best "dd if=/dev/zero of=$data bs=1M count=256 conv=notrunc status=none")" "dd bs=1M" "<= 2"

rss=$( { /usr/bin/time -f %M sh -c "printf 'C 0,FFFFFFF\nS 0,FFFFFFF,$text\nq\n' | $binedit $data > /dev/null"; } 2>&1 | tail -1)
echo "peak memory of binedit over the whole file: ${rss} KiB (limit 16384 KiB)"
