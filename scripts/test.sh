#!/usr/bin/env bash
# The whole test suite: set-up and build, the tests (with a minute of the fault soak on TCP and on
# a pseudo-terminal), the same tests under AddressSanitizer and UndefinedBehaviorSanitizer, the
# threaded ones under ThreadSanitizer, and a short run of every fuzz target.
#   --quick   only the normal build's tests
# The sanitizer builds compile only what their tests run (targets qv_tests and qv_threaded_tests).
# Each step's time is printed at its end. A compiler cache helps repeated runs: export
# CMAKE_CXX_COMPILER_LAUNCHER=ccache before the first configure of each build folder.
set -euo pipefail
cd "$(dirname "$0")/.."

step_start=$(date +%s)
step() {
    local now
    now=$(date +%s)
    echo "== $1: $((now - step_start)) s" >&2
    step_start=$now
}

scripts/setup.sh
step "set-up and build"
ctest --test-dir build --output-on-failure -j "$(nproc)"
step "tests"
scripts/check_install.sh build
step "install check"

if [ "${1:-}" = "--quick" ]; then exit 0; fi

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON >/dev/null
cmake --build build-asan --target qv_tests
step "AddressSanitizer build"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j "$(nproc)"
step "AddressSanitizer tests"

# The threaded suites (link engine, transports, virtual processor, client) under ThreadSanitizer.
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_TSAN=ON >/dev/null
cmake --build build-tsan --target qv_threaded_tests
step "ThreadSanitizer build"
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
    ctest --test-dir build-tsan --output-on-failure -j "$(nproc)" -L threads
step "ThreadSanitizer tests"

CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_FUZZ=ON >/dev/null
cmake --build build-fuzz
step "fuzz build"
ctest --test-dir build-fuzz --output-on-failure
step "fuzz runs"
