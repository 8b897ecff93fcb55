#!/usr/bin/env bash
# Installs what is missing, builds the game, makes the sample data and starts it.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEMO_TESTS=OFF -DVEMO_BENCH=OFF
cmake --build build/release
# The sample data is made again at every start, so it follows the code; what
# the game wrote for the player (pilots, profiles, settings, recordings) is
# never overwritten.
build/release/tools/vemo-data build data
cd data
exec ../build/release/vemo
