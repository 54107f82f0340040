#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine and builds every deliverable, the tests
# and the benchmarks into ./build.
set -euo pipefail
cd "$(dirname "$0")/.."

sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo

$sudo apt-get update
# shellcheck disable=SC2046
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends $(grep -v '^#' scripts/debian-packages.txt)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build
