#!/usr/bin/env bash
# Runs a benchmark program briefly with colour forced on and checks what line-anchored readers rely
# on: at least one RATIO line, and every line that mentions RATIO is exactly "RATIO <name> <number>".
set -euo pipefail
program=$1
out=$("$program" --benchmark_min_time=0.001 --benchmark_color=true)
ratios=$(printf '%s\n' "$out" | grep -a 'RATIO' || true)
if [ -z "$ratios" ]; then
  echo "no RATIO line from $program" >&2
  exit 1
fi
if printf '%s\n' "$ratios" | grep -avqE '^RATIO [a-z0-9_]+ [0-9]+(\.[0-9]+)?$'; then
  echo "RATIO lines that a line-anchored reader misses:" >&2
  printf '%s\n' "$ratios" | grep -avE '^RATIO [a-z0-9_]+ [0-9]+(\.[0-9]+)?$' | cat -A >&2
  exit 1
fi
