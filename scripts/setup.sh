#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, where they are missing.
# With --fuzz also clang and its runtime libraries with libFuzzer, for the fuzz preset.
set -euo pipefail

packages=(g++ cmake make pkg-config libgtest-dev libncurses-dev tmux)
if [ "${1:-}" = "--fuzz" ]; then
    packages+=(clang libclang-rt-dev)
fi
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
