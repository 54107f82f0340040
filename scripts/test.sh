#!/usr/bin/env bash
# Runs the whole test suite of ./build. Tests that open windows get a
# virtual X display; the others run without one.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --build build
xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" \
    ctest --test-dir build --output-on-failure --timeout 600 -j "$(nproc)"
