#!/usr/bin/env bash
# Builds the Trovine program (and only what it needs: trv, and its default editor
# EditorRelay beside it) and starts it, on the database given as the first argument or
# else on its default database ("SymDB" in the temporary folder).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/release -j "$(nproc)" --target Trovine EditorRelay trv
exec build/release/ui/Trovine "$@"
