#!/usr/bin/env bash
# Starts a libFuzzer target as scripts/fuzz does (an empty corpus folder first, then the seeds), but
# runs only the empty input and the seeds (-runs=0): a target that cannot start, or fails on one of
# its own seeds, fails here.
# Usage: fuzz/run_seeds.sh PROGRAM SEEDS_FOLDER WORK_FOLDER
set -euo pipefail
program=$1 seeds=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
args=("$work")
[ -d "$seeds" ] && args+=("$seeds")
exec "$program" -runs=0 -rss_limit_mb=2048 -timeout=10 "${args[@]}"
