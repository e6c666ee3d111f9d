#!/usr/bin/env bash
# The bash completion scripts offer the Linux options, the files by extension, the loader's format
# letters, byte selection and delay options, and hexconv's format letters.
# Usage: completion_test.sh SOURCE_DIR
set -uo pipefail
source_dir=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

# shellcheck source=/dev/null
source "$source_dir/completion/vload"
source "$source_dir/completion/binedit"
source "$source_dir/completion/hexconv"

cd "$scratch"
mkdir sub
touch a.hex b.S19 c.ihx d.bin e.txt

sorted() {
    [ $# -eq 0 ] || printf '%s\n' "$@" | LC_ALL=C sort | paste -s -d ' '
}

# expect FUNCTION "EXPECTED (blank-separated, in any order)" WORD... (the last word is being completed)
expect() {
    local function=$1 expected=$2
    shift 2
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMPREPLY=()
    "$function"
    local got
    got=$(sorted "${COMPREPLY[@]}")
    expected=$(sorted $expected)
    if [ "$got" != "$expected" ]; then
        echo "FAIL: $* -> '$got', expected '$expected'" >&2
        failures=$((failures + 1))
    fi
}

delays="-00 -01 -02 -03 -04 -05 -06 -07 -08 -09"
expect _vload "--check --strict --watch --delta --help --version" vload2 --
expect _vload "--watch" vload2 a.hex h --w
expect _vload "e o $delays" vload2 a.hex h 0000 --watch --delta ""
expect _vload "--version" vload2 a.hex --v
expect _vload "--check" vload2 a.hex h --ch
expect _vload "e o $delays" vload2 --strict a.hex h 0000 ""
expect _vload "a.hex b.S19 c.ihx d.bin sub" vload2 ""
expect _vload "/ /P" vload2 /
expect _vload "h s o" vload2 a.hex ""
expect _vload "h s o" vload2 --help a.hex ""
expect _vload "0000 $delays" vload2 a.hex h ""
expect _vload "e o $delays" vload2 a.hex h 0000 ""
expect _vload "-05" vload2 a.hex h 0000 e -05
expect _vload "$delays" vload3 / ""
expect _vload "$delays" vload1 /P -0
expect _vload "h s o" vload1 /abs/path.hex ""

expect _binedit "a.hex b.S19 c.ihx d.bin e.txt sub" binedit ""
expect _binedit "" binedit d.bin ""
expect _binedit "--help --version" binedit d.bin --

expect _hexconv "a.hex b.S19 c.ihx sub" hexconv ""
expect _hexconv "d.bin sub" hexconv a.hex ""
expect _hexconv "I M T" hexconv a.hex d.bin ""
expect _hexconv "" hexconv a.hex d.bin I ""
expect _hexconv "--check" hexconv a.hex --ch
expect _hexconv "--fill" hexconv --fi
expect _hexconv "00 FF" hexconv --fill ""
expect _hexconv "I M T" hexconv --fill FF --strict a.hex d.bin ""

[ "$failures" -eq 0 ] || exit 1
