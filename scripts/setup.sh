#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, where they are missing.
# With --fuzz also clang and its runtime libraries with libFuzzer, for the fuzz preset.
set -euo pipefail

# Build and tests; clang-format for the format check; groff, man and mandoc for the manual pages;
# dpkg-dev for the package's dependencies and lintian for the package's check.
packages=(g++ cmake make pkg-config libgtest-dev libncurses-dev tmux clang-format groff-base man-db
          mandoc dpkg-dev lintian)
if [ "${1:-}" = "--fuzz" ]; then
    packages+=(clang libclang-rt-dev)
fi
# The examples' toolchains and the reference reader the tests compare with, and the tools that
# write the hex files of the check's tests (srec_cat, objcopy); their documentation is not needed.
toolchains=(pasmo sdcc crasm srecord binutils)

missing_from() {
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
    done
}

mapfile -t missing < <(missing_from "${packages[@]}")
mapfile -t missing_toolchains < <(missing_from "${toolchains[@]}")
if [ ${#missing[@]} -gt 0 ] || [ ${#missing_toolchains[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]} ${missing_toolchains[*]}"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    install=($sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq)
    if [ ${#missing[@]} -gt 0 ]; then
        "${install[@]}" "${missing[@]}"
    fi
    if [ ${#missing_toolchains[@]} -gt 0 ]; then
        "${install[@]}" --no-install-recommends "${missing_toolchains[@]}"
    fi
fi
