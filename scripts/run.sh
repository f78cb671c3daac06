#!/usr/bin/env bash
# Builds Trovine and starts it on its default database ("SymDB" in the temporary folder).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/release -j "$(nproc)"
if [ -x build/release/ui/Trovine ]; then
  exec build/release/ui/Trovine "$@"
fi
echo "The Trovine program is not part of this build yet; the engine libraries and tests are built."
