#!/usr/bin/env bash
# Builds kalnoz and runs a case folder (the shipped example when none is given) in a scratch copy.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
case_dir="${1:-examples/nozzle}"
# The two shipped examples are named as such; any other folder is a case of the user's own.
what="the case $case_dir"
case "$(cd "$case_dir" 2>/dev/null && pwd -P)" in
    "$(pwd -P)/examples/nozzle" | "$(pwd -P)/examples/nozzle-planar") what="the example" ;;
esac
scratch="$(pwd)/run/$(basename "$case_dir")"
rm -rf "$scratch"
mkdir -p "$scratch"
cp -r "$case_dir"/. "$scratch"/
mkdir -p "$scratch/kalnoz-output"
cd "$scratch"
status=0
"$OLDPWD/build/kalnoz" || status=$?
echo "Results of $what are in $scratch/kalnoz-output (exit status $status)"
exit $status
