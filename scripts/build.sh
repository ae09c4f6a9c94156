#!/usr/bin/env bash
# Configures and builds kalnoz, its tests and benchmarks in ./build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "${KALNOZ_JOBS:-$(nproc)}"
