#!/usr/bin/env bash
# Runs the whole test suite of ./build. Windowed tests each run on a virtual
# X display of their own (xvfb-run); the others run without a display.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --build build
ctest --test-dir build --output-on-failure --timeout 600 -j "$(nproc)"

# What g++ accepts and clang rejects (or compiles and fails to link) is caught
# by building the effect libraries with clang too.
./scripts/clang-build.sh

# Every parser of outside input under the fuzzer, for a few seconds each.
./scripts/fuzz.sh
