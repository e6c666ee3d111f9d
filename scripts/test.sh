#!/usr/bin/env bash
# Sets up, checks the formatting, builds and runs every test: once in the normal build, once with
# the sanitizers (both treat warnings as errors); then each fuzz target for a short fixed time.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --fuzz
jobs=$(nproc)

echo "== format"
find pc loader binedit hexconv tests fuzz -name '*.cpp' -o -name '*.h' | sort |
    xargs clang-format --dry-run --Werror

echo "== the programs configure without the tests and GoogleTest"
rm -rf build/programs-only
cmake -S . -B build/programs-only -DBUILD_TESTING=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
    --no-warn-unused-cli >/dev/null
rm -rf build/programs-only

for preset in default sanitize; do
    echo "== $preset build"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    ctest --preset "$preset" -j "$jobs"
done

# Each target starts from its seeds in fuzz/corpus (copied, so that what it adds stays out of the
# repository). A crash fails the run; its input is left in build/fuzz/crashes to become a test.
if ! command -v clang++ >/dev/null; then
    echo "== fuzz: skipped, clang++ is not installed"
    exit 0
fi
echo "== fuzz build"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
seconds=${FUZZ_SECONDS:-20}
mkdir -p build/fuzz/crashes
for seeds in fuzz/corpus/*/; do
    name=$(basename "$seeds")
    work=build/fuzz/corpus/$name
    mkdir -p "$work"
    cp "$seeds"* "$work"/
    echo "== fuzz $name (${seconds} s)"
    if ! "build/fuzz/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="build/fuzz/crashes/$name-" "$work" >"build/fuzz/$name.log" 2>&1; then
        tail -n 60 "build/fuzz/$name.log"
        echo "fuzz_$name found a crash: see build/fuzz/crashes"
        exit 1
    fi
    grep -E '^Done' "build/fuzz/$name.log" || true
done
