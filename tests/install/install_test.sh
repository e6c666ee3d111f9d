#!/usr/bin/env bash
# cmake --install puts the expected tree under a scratch prefix; the installed programs answer
# --version and fit --help into 80 columns, and the manual pages format without a warning, hold
# their sections in the usual order and are found by name.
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
    wide=$("$scratch/prefix/bin/$program" --help | awk 'length($0) > 80')
    [ -z "$wide" ] || fail "$program --help is wider than 80 columns: $wide"
done

# Every page, the .so pages included, formats without a single warning.
cd "$scratch/prefix/share/man"
for page in man1/*.1; do
    if ! grep -q '^\.so ' "$page"; then
        grep -Eq '^\.TH [A-Z]+ 1 "[0-9]{4}-[0-9]{2}-[0-9]{2}" ' "$page" || fail "$page: date not YYYY-MM-DD"
    fi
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
        # hexconv reads no environment variable.
        expected="NAME SYNOPSIS DESCRIPTION OPTIONS EXIT STATUS ENVIRONMENT FILES EXAMPLES SEE ALSO"
        [ "$name" != hexconv ] || expected=${expected/ ENVIRONMENT/}
        sections=$(MANWIDTH=80 man -M "$scratch/prefix/share/man" "$name" 2>/dev/null |
            grep -E '^[A-Z][A-Z ]+$' | paste -s -d ' ')
        [ "$sections" = "$expected" ] || fail "man $name has the sections '$sections'"
    done
fi

# mandoc's stricter look finds nothing either; the one-line pages that stand for vload.1 cannot
# avoid its note that .so is fragile (the usual way to give a page a second name).
if command -v mandoc >/dev/null; then
    lint=$(mandoc -T lint -W style man1/*.1 2>&1 | grep -v ': WARNING: \.so is fragile' || true)
    [ -z "$lint" ] || fail "mandoc -T lint: $lint"
fi
