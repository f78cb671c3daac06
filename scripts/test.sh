#!/usr/bin/env bash
# Builds and runs every test: first the targets with generated inputs as Make builds them,
# then the whole project with g++ (GUI tests offscreen), then the engine with clang under
# AddressSanitizer and UndefinedBehaviorSanitizer, where the libFuzzer targets also run
# briefly over their seeds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

# The targets that compile generated files (the window's pictures, the sound), built from
# scratch with CMake's default generator and two jobs: Make sees no rule of another
# folder, so a target that does not wait for its generator fails here.
rm -rf build/generated-inputs
cmake -S . -B build/generated-inputs -DTROVINE_BENCH=OFF > /dev/null
cmake --build build/generated-inputs -j 2 --target trovine_ui_pictures trovine_ding

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/release -j "$jobs"
ctest --test-dir build/release --output-on-failure -j "$jobs"

CC=clang CXX=clang++ cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DTROVINE_SANITIZE=ON -DTROVINE_FUZZ=ON -DTROVINE_GUI=OFF -DTROVINE_BENCH=OFF
cmake --build build/sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/sanitize --output-on-failure -j "$jobs"
