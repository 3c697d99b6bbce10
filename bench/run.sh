#!/usr/bin/env bash
# Builds the benchmarks in build-bench (with what ./test installed) and prints their tables:
# the import's large inputs first, then the program's figures.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -DKELVO_BENCH=ON -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-bench -j2 --target kelvo-bench kelvo-bench-import
build-bench/bin/kelvo-bench-import
echo
exec build-bench/bin/kelvo-bench "$@"
