#!/usr/bin/env bash
# Sets up, checks the formatting, builds and runs every test: once in the normal build, once with
# the sanitizers. Both builds treat warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)

echo "== format"
find pc loader binedit hexconv tests -name '*.cpp' -o -name '*.h' | sort |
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
