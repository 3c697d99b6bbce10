#!/usr/bin/env bash
# Builds the benchmark in build-bench (with what ./test installed) and prints its table.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -DKELVO_BENCH=ON -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-bench -j2 --target kelvo-bench
exec build-bench/bin/kelvo-bench "$@"
