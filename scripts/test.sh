#!/usr/bin/env bash
# Sets up, checks the formatting, builds and runs every test: once in the normal build, once with
# the sanitizers (both treat warnings as errors); then each fuzz target for a short fixed time.
# Ends with one summary: the builds, the tests passed and skipped (with the reasons), the fuzz
# runs and the total time, and whether everything passed or which step failed.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
summary=()
step="setup"

# The reason a skipped test gave: the line after GoogleTest's "Skipped" in its output, from the
# JUnit file that ctest writes.
skipped_tests() {
    awk '
        function text(s) {
            gsub(/&lt;/, "<", s); gsub(/&gt;/, ">", s); gsub(/&quot;/, "\"", s)
            gsub(/&apos;/, "\047", s); gsub(/&amp;/, "\\&", s)
            return s
        }
        /<testcase / {
            name = $0; sub(/.*<testcase name="/, "", name); sub(/".*/, "", name)
            skipped = ($0 ~ /status="notrun"/); reason = ""; next_is_reason = 0
        }
        skipped && next_is_reason { reason = $0; next_is_reason = 0 }
        skipped && /: Skipped$/ { next_is_reason = 1 }
        skipped && /<\/testcase>/ {
            printf "    %s: %s\n", text(name), reason == "" ? "(no reason given)" : text(reason)
        }
    ' "$1"
}

print_summary() {
    local status=$?
    echo
    echo "== summary"
    local line
    for line in "${summary[@]}"; do
        echo "$line"
    done
    if [ "$status" -eq 0 ]; then
        echo "test.sh: everything passed in $SECONDS s"
    else
        echo "test.sh: FAILED in step '$step' (status $status) after $SECONDS s"
    fi
}
trap print_summary EXIT

bash scripts/setup.sh --fuzz

step="format"
echo "== format"
find pc image loader binedit hexconv tests fuzz -name '*.cpp' -o -name '*.h' | sort |
    xargs clang-format --dry-run --Werror
summary+=("format: clean")

step="configure without GoogleTest"
echo "== the programs configure without the tests and GoogleTest"
rm -rf build/programs-only
cmake -S . -B build/programs-only -DBUILD_TESTING=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
    --no-warn-unused-cli >/dev/null
rm -rf build/programs-only
summary+=("programs without GoogleTest: configured")

for preset in default sanitize; do
    step="$preset build"
    echo "== $preset build"
    started=$SECONDS
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    summary+=("$preset build: built in $((SECONDS - started)) s")

    step="$preset tests"
    started=$SECONDS
    junit=$PWD/build/$preset/ctest-junit.xml
    rm -f "$junit"
    ctest --preset "$preset" -j "$jobs" --output-junit "$junit"
    passed=$(grep -c '<testcase .*status="run"' "$junit" || true)
    skipped=$(grep -c '<testcase .*status="notrun"' "$junit" || true)
    summary+=("$preset tests: $passed passed, $skipped skipped in $((SECONDS - started)) s")
    if [ "$skipped" -gt 0 ]; then
        mapfile -t reasons < <(skipped_tests "$junit")
        summary+=("${reasons[@]}")
    fi
done

# Each target starts from its seeds in fuzz/corpus (copied, so that what it adds stays out of the
# repository). A crash fails the run; its input is left in build/fuzz/crashes to become a test.
if ! command -v clang++ >/dev/null; then
    echo "== fuzz: skipped, clang++ is not installed"
    summary+=("fuzz: skipped, clang++ is not installed")
    exit 0
fi
step="fuzz build"
echo "== fuzz build"
started=$SECONDS
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
summary+=("fuzz build: built in $((SECONDS - started)) s")
seconds=${FUZZ_SECONDS:-20}
mkdir -p build/fuzz/crashes
for seeds in fuzz/corpus/*/; do
    name=$(basename "$seeds")
    step="fuzz $name"
    work=build/fuzz/corpus/$name
    mkdir -p "$work"
    cp "$seeds"* "$work"/
    echo "== fuzz $name (${seconds} s)"
    if ! "build/fuzz/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="build/fuzz/crashes/$name-" "$work" >"build/fuzz/$name.log" 2>&1; then
        tail -n 60 "build/fuzz/$name.log"
        echo "fuzz_$name found a crash: see build/fuzz/crashes"
        summary+=("fuzz $name: found a crash, see build/fuzz/crashes")
        exit 1
    fi
    # libFuzzer's last line: "Done N runs in S second(s)".
    done_line=$(grep -E '^Done' "build/fuzz/$name.log" || echo "no run count in build/fuzz/$name.log")
    echo "$done_line"
    summary+=("fuzz $name: ${done_line#Done }, no crash")
done
