#!/usr/bin/env bash
# CPack builds a .deb that holds the installed tree under /usr and depends on the libraries the
# programs need; unpacked into a scratch root, its vload2 runs from there.
# Usage: package_test.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log" >&2; fail "cpack"; }
deb=$(ls "$scratch"/out/velmir-tools_"$version"_*.deb)

depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libtinfo6 libstdc++6; do
    [[ $depends == *"$library"* ]] || fail "Depends lacks $library: $depends"
done

dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./usr/||' | LC_ALL=C sort \
    >"$scratch/contents.txt"
diff -u "$here/installed_files.txt" "$scratch/contents.txt" || fail "package contents differ"

dpkg -x "$deb" "$scratch/root"
[ "$("$scratch/root/usr/bin/vload2" --version)" = "vload2 (VELMIR tools) $version" ] ||
    fail "vload2 --version from the unpacked package"
