#!/usr/bin/env bash
# Builds every effect library, the spatial libraries with their editors, and
# the multi-tap delay's tests, with clang into ./build-clang and runs its
# signal path tests there: what g++ accepts and clang does not (or compiles
# and then fails to link) is caught here.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "$@"

# shellcheck disable=SC2046
cmake --build build-clang --target $(sed -n 's/^trevant_add_library(\(trevant_[a-z0-9_]*\).*/\1/p' effects/*/CMakeLists.txt) \
    trevant_spatial trevant_spatial_gui trevant_spatial_room tessils_tests
ctest --test-dir build-clang --output-on-failure --timeout 600 -R '^TessilsEngine\.'
