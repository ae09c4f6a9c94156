#!/usr/bin/env bash
# Builds kalnoz and runs the shipped example case in a scratch copy.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
case_dir="${1:-examples/nozzle}"
scratch="$(pwd)/run/$(basename "$case_dir")"
rm -rf "$scratch"
mkdir -p "$scratch"
cp -r "$case_dir"/. "$scratch"/
mkdir -p "$scratch/kalnoz-output"
cd "$scratch"
status=0
"$OLDPWD/build/kalnoz" || status=$?
echo "Results of the example are in $scratch/kalnoz-output (exit status $status)"
exit $status
