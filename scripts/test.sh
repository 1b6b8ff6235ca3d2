#!/usr/bin/env bash
# Installs, builds and runs every test: formatting, the whole ctest suite, the build for the
# Raspberry Pi (arm64) under qemu-user, the same suite built with AddressSanitizer and
# UndefinedBehaviorSanitizer, then every fuzzer for a short time.
#
# TROVELA_JOBS: parallel build and test jobs (default: all cores).
# TROVELA_FUZZ_SECONDS: how long each fuzzer runs (default 20).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

jobs="${TROVELA_JOBS:-$(nproc)}"
fuzz_seconds="${TROVELA_FUZZ_SECONDS:-20}"
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

# The tree's C and C++ sources: those git tracks in a checkout; in an unpacked source archive,
# which has no git, every one outside the build folders.
source_files() {
    if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ]; then
        git ls-files '*.cpp' '*.h' '*.c'
    else
        find . \( -path ./build -o -path './build-*' -o -name .git \) -prune -o -type f \
            \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print | sed 's|^\./||' | sort
    fi
}

echo "Formatierung prüfen..."
source_files | xargs -r -d '\n' clang-format --dry-run -Werror

echo "Tests..."
(cd build && ctest --output-on-failure -j "$jobs" "$@")

echo "Raspberry Pi (arm64): Kreuzbau, Tests unter qemu-user, Paket..."
CMAKE_BUILD_PARALLEL_LEVEL="$jobs" TROVELA_JOBS="$jobs" tests/install/foreign_arch.sh arm64

echo "Tests mit AddressSanitizer und UndefinedBehaviorSanitizer..."
if [ ! -f build-asan/build.ninja ]; then
    cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTROVELA_WERROR=ON \
        -DTROVELA_SANITIZE=ON -DTROVELA_BUILD_BENCH=OFF "${launcher[@]}"
fi
cmake --build build-asan -j "$jobs"
export ASAN_OPTIONS="detect_leaks=1:fast_unwind_on_malloc=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$PWD/cmake/lsan_suppressions.txt"
(cd build-asan && ctest --output-on-failure -j "$jobs" "$@")

echo "Fuzzer, je ${fuzz_seconds} s..."
if [ ! -f build-fuzz/build.ninja ]; then
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DTROVELA_FUZZ=ON -DTROVELA_BUILD_TESTS=OFF -DTROVELA_BUILD_BENCH=OFF "${launcher[@]}"
fi
cmake --build build-fuzz -j "$jobs" --target trovela_fuzzers
# The fuzzers' own options: a finding stops the run at once, leaks count as findings.
export ASAN_OPTIONS="detect_leaks=1"
while IFS=$'\t' read -r name binary seeds; do
    work="build-fuzz/corpus/$name"
    findings="build-fuzz/findings"
    mkdir -p "$work" "$findings"
    echo "  $name"
    if ! "$binary" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$findings/$name-" "$work" "$seeds" \
        >"build-fuzz/$name.log" 2>&1; then
        tail -n 60 "build-fuzz/$name.log"
        echo "Fuzzer $name hat etwas gefunden: $(ls "$findings"/"$name"-* 2>/dev/null | tr '\n' ' ')" >&2
        exit 1
    fi
    grep '^Done' "build-fuzz/$name.log" | sed 's/^/    /' || true
done <build-fuzz/fuzzers.txt
echo "Alle Tests bestanden."
