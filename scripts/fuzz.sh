#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang into ./build-clang and runs each
# over the seeds it writes, then for a few seconds more, under
# AddressSanitizer and UBSan. A finding (a crash, a sanitizer report, a broken
# property, a leak, an input that hangs) fails the run; its input is kept in
# build-clang/fuzz/findings/ and the target's log in build-clang/fuzz/logs/.
#
#   scripts/fuzz.sh [--seconds N] [--jobs N] [--keep-going] [--parallel N] [TARGET...]
#
#   --seconds N   how long each target fuzzes, seeds included (default 5)
#   --jobs N      processes per target (libFuzzer's -fork; default 1)
#   --keep-going  with --jobs: go on after a finding, keeping every one
#   --parallel N  targets run at once (default: the cores, at most 8, over
#                 the processes per target)
#   TARGET        fuzz_state_Tessils, fuzz_osc, ... (default: all of them)
#
# A run of one process per target starts from a fixed random seed, so that a
# short run (as in CI) repeats; forked jobs draw their own.
# What a target finds new is kept in build-clang/fuzz/corpus/<target> and
# read again by the next run; delete the folder to start from the seeds.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=5
jobs=1
keep_going=0
parallel=
targets=()

while [ $# -gt 0 ]; do
    case "$1" in
        --seconds) seconds=$2; shift 2 ;;
        --jobs) jobs=$2; shift 2 ;;
        --keep-going) keep_going=1; shift ;;
        --parallel) parallel=$2; shift 2 ;;
        -*) echo "unknown option $1" >&2; exit 2 ;;
        *) targets+=("$1"); shift ;;
    esac
done

if [ -z "$parallel" ]; then
    cores=$(nproc)
    [ "$cores" -le 8 ] || cores=8
    parallel=$((cores / jobs))
    [ "$parallel" -ge 1 ] || parallel=1
fi

cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTREVANT_BUILD_FUZZERS=ON > /dev/null

if [ ${#targets[@]} -eq 0 ]; then
    mapfile -t targets < build-clang/fuzz-targets.txt
fi

cmake --build build-clang --target "${targets[@]}"

root=build-clang/fuzz
mkdir -p "$root/findings" "$root/logs" "$root/seeds" "$root/corpus"

# One target: fresh seeds, then libFuzzer over the kept corpus and the seeds.
# Prints one line; fails on a finding.
run_target() {
    local name=$1 seconds=$2 jobs=$3 keep_going=$4 root=$5
    local seeds="$root/seeds/$name" corpus="$root/corpus/$name" log="$root/logs/$name.log"

    rm -rf "$seeds"
    mkdir -p "$corpus"
    "$root/$name" --write-seeds "$seeds" > "$log" 2>&1

    # Inputs may grow a little beyond the largest seed (the states of the
    # sound-holding effect are megabytes; the spatial documents have seeds
    # at their 1 MiB cap, so that inputs reach it).
    local largest
    largest=$(find "$seeds" -type f -printf '%s\n' | sort -n | tail -1)
    local mode=(-seed=1)
    [ "$jobs" -le 1 ] || mode=(-fork="$jobs")
    [ "$keep_going" -eq 0 ] || mode+=(-ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)

    # A unit that was merely slow (libFuzzer keeps it as slow-unit-*) is
    # no finding: an input that hangs meets -timeout.
    local found_before found_after status=0
    found_before=$(find "$root/findings" -name "$name-*" ! -name "*slow-unit-*" | wc -l)
    "$root/$name" "${mode[@]}" -max_total_time="$seconds" -timeout=60 -max_len=$((largest + 4096)) \
        -artifact_prefix="$root/findings/$name-" "$corpus" "$seeds" >> "$log" 2>&1 || status=$?
    found_after=$(find "$root/findings" -name "$name-*" ! -name "*slow-unit-*" | wc -l)

    if [ "$status" -eq 0 ] && [ "$found_after" -eq "$found_before" ]; then
        local runs
        runs=$(grep -oE '^#[0-9]+' "$log" | tail -1 | tr -d '#')
        echo "$name: ${runs:-0} runs in ${seconds} s"
    else
        echo "$name: FINDING (log: $log)"
        grep -E 'ERROR|==FUZZ==|SUMMARY|artifact' "$log" | head -20 | sed 's/^/    /'
        return 1
    fi
}
export -f run_target

printf '%s\n' "${targets[@]}" | xargs -P "$parallel" -I{} bash -c 'run_target "$@"' _ {} "$seconds" "$jobs" "$keep_going" "$root"
