#!/usr/bin/env bash
# The test command: installs what is missing, builds, runs every test.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
"$top/scripts/build.sh" "$@"
build=${PANELCRAFT_BUILD_DIR:-$top/build}
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
# The Debian package, made from the build and checked (lintian, the desktop
# entry, the AppStream description, the manual pages). A sanitizer build
# makes no package. PANELCRAFT_PACKAGE_CHECK=0 leaves it out.
if [ "${PANELCRAFT_PACKAGE_CHECK:-1}" != 0 ] &&
  ! grep -q '^PANELCRAFT_SANITIZE[A-Z_]*:BOOL=ON' "$build/CMakeCache.txt"; then
  bash "$top/scripts/lint_package.sh" "$build"
fi
# Fuzz smoke: every libFuzzer harness of fuzz/ for a few seconds with a fixed
# seed, in a clang build of its own, so that a crash regression fails the run.
# PANELCRAFT_FUZZ_SMOKE=0 leaves it out.
if [ "${PANELCRAFT_FUZZ_SMOKE:-1}" != 0 ]; then
  fuzz_build=${PANELCRAFT_FUZZ_BUILD_DIR:-$top/build-fuzz}
  CC=clang CXX=clang++ cmake -S "$top" -B "$fuzz_build" -G Ninja -DPANELCRAFT_FUZZ=ON -DPANELCRAFT_TESTS=OFF \
    -DPANELCRAFT_BENCH=OFF >/dev/null
  cmake --build "$fuzz_build" --target fuzzers -j "$(nproc)"
  bash "$top/fuzz/run.sh" smoke "$fuzz_build" "${PANELCRAFT_FUZZ_SECONDS:-5}"
fi
