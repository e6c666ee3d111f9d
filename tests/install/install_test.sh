#!/usr/bin/env bash
# cmake --install puts the expected tree under a scratch prefix; the installed programs answer
# --version, and the manual pages format without a warning and are found by name.
# Usage: install_test.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
(cd "$scratch/prefix" && find . -type f | sed 's|^\./||' | LC_ALL=C sort) >"$scratch/tree.txt"
diff -u "$here/installed_files.txt" "$scratch/tree.txt" || fail "installed tree differs"

for program in vload1 vload2 vload3 binedit hexconv; do
    [ "$("$scratch/prefix/bin/$program" --version)" = "$program (VELMIR tools) $version" ] ||
        fail "$program --version"
done

# Every page, the .so pages included, formats without a single warning.
cd "$scratch/prefix/share/man"
for page in man1/*.1; do
    warnings=$(groff -man -ww -z "$page" 2>&1)
    [ -z "$warnings" ] || fail "$page: $warnings"
    if command -v man >/dev/null; then
        warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
        [ -z "$warnings" ] || fail "$page: $warnings"
    fi
done
if command -v man >/dev/null; then
    for name in vload1 vload2 vload3; do
        MANWIDTH=80 man -M "$scratch/prefix/share/man" "$name" 2>/dev/null | grep -q '^NAME' ||
            fail "man $name does not find the loader's page"
    done
    for name in vload binedit hexconv; do
        sections=(NAME SYNOPSIS DESCRIPTION 'EXIT STATUS' FILES EXAMPLES 'SEE ALSO')
        # hexconv reads no environment variable.
        [ "$name" = hexconv ] || sections+=(ENVIRONMENT)
        for section in "${sections[@]}"; do
            MANWIDTH=80 man -M "$scratch/prefix/share/man" "$name" 2>/dev/null |
                grep -q "^$section\$" || fail "man $name has no $section section"
        done
    done
fi
