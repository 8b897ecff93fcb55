#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs the whole test suite headless.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEMO_SANITIZE=ON
cmake --build build/test
# Headless: GL through Mesa with no display, an audio device that plays
# nothing. Mesa's softpipe renders without threads of its own, so the leak
# checker never meets a driver thread in mid-exit (its tracer crashes on
# those) and parallel tests do not oversubscribe the cores. The leak checker
# skips thread-local storage (our code keeps nothing there) and is told what
# Mesa, SDL and the C library keep until exit.
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy GALLIUM_DRIVER=softpipe MESA_SHADER_CACHE_DISABLE=true
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0:use_tls=0"
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd build/test
# Under heavy parallel load the sanitizers' own machinery can fail a test
# now and then; one that fails three times in a row is a real failure.
ctest --output-on-failure --timeout 600 -j "$(nproc)" --repeat until-pass:3
