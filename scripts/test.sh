#!/usr/bin/env bash
# Builds and runs every test: the whole project with g++ (GUI tests offscreen), then the
# engine with clang under AddressSanitizer and UndefinedBehaviorSanitizer, where the
# libFuzzer targets also run briefly over their seeds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/release -j "$jobs"
ctest --test-dir build/release --output-on-failure -j "$jobs"

CC=clang CXX=clang++ cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DTROVINE_SANITIZE=ON -DTROVINE_FUZZ=ON -DTROVINE_GUI=OFF -DTROVINE_BENCH=OFF
cmake --build build/sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/sanitize --output-on-failure -j "$jobs"
