#!/usr/bin/env bash
# Builds kalnoz and runs the whole test suite in ./build. With --sanitize the
# suite is built in ./build-asan under AddressSanitizer and
# UndefinedBehaviorSanitizer and run there; any report fails its test.
# KALNOZ_JOBS sets the parallel build and test jobs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${KALNOZ_JOBS:-$(nproc)}"
case "${1:-}" in
  "")
    KALNOZ_JOBS="$jobs" bash scripts/build.sh
    ctest --test-dir build --output-on-failure -j "$jobs"
    ;;
  --sanitize)
    bash scripts/setup.sh
    cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKALNOZ_SANITIZE=ON >/dev/null
    cmake --build build-asan -j "$jobs"
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
      ctest --test-dir build-asan --output-on-failure -j "$jobs"
    ;;
  *)
    echo "usage: bash scripts/test.sh [--sanitize]" >&2
    exit 2
    ;;
esac
