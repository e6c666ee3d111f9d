#!/usr/bin/env bash
# The Debian package as the README builds it: from the release preset (the programs alone, built
# here in a scratch folder of its own), holding the installed tree under /usr with the manual pages
# and the changelog compressed by gzip -9n, depending on the libraries the programs need, with
# description lines within 80 columns and, where lintian is installed, no lintian error or
# warning; its vload2 runs unpacked.
# Usage: package_test.sh SOURCE_DIR VERSION
set -euo pipefail
source_dir=$1
version=$2
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

build=$scratch/build
{ cmake -S "$source_dir" --preset release -B "$build" &&
    cmake --build "$build" -j "$(nproc)"; } >"$scratch/build.log" 2>&1 ||
    { cat "$scratch/build.log" >&2; fail "release build"; }
[ ! -e "$build/tests" ] || fail "the release preset builds the tests"

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log" >&2; fail "cpack"; }
deb=$(ls "$scratch"/out/velmir-tools_"$version"_*.deb)

depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libtinfo6 libstdc++6; do
    [[ $depends == *"$library"* ]] || fail "Depends lacks $library: $depends"
done
wide=$(dpkg-deb -f "$deb" Description | awk 'length($0) > 80')
[ -z "$wide" ] || fail "description lines wider than 80 columns: $wide"

# The installed tree, with what Debian adds: compressed pages, the changelog, lintian's overrides.
{
    sed 's|^\(share/man/man1/.*\.1\)$|\1.gz|' "$here/installed_files.txt"
    echo share/doc/velmir-tools/changelog.gz
    echo share/lintian/overrides/velmir-tools
} | LC_ALL=C sort >"$scratch/expected.txt"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./usr/||' | LC_ALL=C sort \
    >"$scratch/contents.txt"
diff -u "$scratch/expected.txt" "$scratch/contents.txt" || fail "package contents differ"

dpkg -x "$deb" "$scratch/root"
[ "$("$scratch/root/usr/bin/vload2" --version)" = "vload2 (VELMIR tools) $version" ] ||
    fail "vload2 --version from the unpacked package"

# gzip -9n: no name and no time in the header (bytes 3 to 7 zero), maximum compression (byte 8 is 2).
for file in "$scratch"/root/usr/share/man/man1/*.gz "$scratch"/root/usr/share/doc/velmir-tools/*.gz; do
    header=$(od -A n -t u1 -N 9 "$file" | tr -s ' ')
    [ "$header" = " 31 139 8 0 0 0 0 0 2" ] || fail "$file is not compressed as gzip -9n: $header"
done
zcat "$scratch/root/usr/share/doc/velmir-tools/changelog.gz" | head -n 1 |
    grep -q "^velmir-tools ($version) " || fail "the changelog's first entry is not version $version"

if command -v lintian >/dev/null; then
    # Info tags only name what the overrides cover; one the overrides no longer match is a fault too.
    lintian --info --fail-on error,warning "$deb" >"$scratch/lintian.txt" 2>/dev/null ||
        { cat "$scratch/lintian.txt" >&2; fail "lintian"; }
    ! grep -E '^[EW]: |unused-override|mismatched-override' "$scratch/lintian.txt" ||
        fail "lintian"
else
    echo "lintian is not installed: the package's lintian check is left out"
fi
