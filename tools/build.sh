#!/usr/bin/env bash
# Installs what is missing and builds Hortena into build/ (the program folder is build/Hortena).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-RelWithDebInfo}"
cmake --build build
