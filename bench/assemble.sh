#!/usr/bin/env bash
# Writes bench/README.md from the per-module results in bench/results/.
set -euo pipefail
cd "$(dirname "$0")"
{
  echo "# Benchmarks"
  echo
  echo "Google Benchmark programs, one folder per module. Build and run them with"
  echo "\`cmake --preset bench && cmake --build --preset bench\`, then e.g."
  echo "\`build/bench/bench/core/bench_core\`. Results are reported here, never asserted"
  echo "in tests. Each section names the machine it ran on; most were measured on a"
  echo "shared 15-core AMD EPYC while other builds ran, so treat them as upper bounds."
  for f in results/*.md; do
    echo
    sed 's/^# /## /' "$f"
  done
} > README.md
