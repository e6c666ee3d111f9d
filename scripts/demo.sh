#!/usr/bin/env bash
# Sets up and builds, then loads the example program into a simulated board and shows what it holds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target vload1 vload2 vload3

demo=build/demo
mkdir -p "$demo"
rm -f "$demo/board.bin"
echo
echo "\$ VLOAD_PORT=sim:$demo/board.bin build/default/loader/vload2 examples/runlight.hex H 0000"
VLOAD_PORT="sim:$demo/board.bin" build/default/loader/vload2 examples/runlight.hex H 0000
echo
echo "The simulated board now holds (first 64 bytes; FF is untouched memory):"
od -A x -t x1 -N 64 "$demo/board.bin"
