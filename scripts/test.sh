#!/usr/bin/env bash
# The test command: installs what is missing, builds, runs every test. Each
# stage's wall time is printed at its end and summed up at the close.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# The processor time (user and system) of the stage's programs is printed
# beside it: on a busy machine it varies less than the wall time.
stages=()
child_ticks() { awk '{print $16 + $17}' /proc/$$/stat; }
stage_start=$(date +%s%N)
stage_ticks=$(child_ticks)
stage_done() {
  local now ms ticks cpu line
  now=$(date +%s%N)
  ticks=$(child_ticks)
  ms=$(((now - stage_start) / 1000000))
  cpu=$(((ticks - stage_ticks) * 10 / $(getconf CLK_TCK)))
  line=$(printf '%-11s %5d.%d s wall %6d.%d s cpu' "$1" $((ms / 1000)) $((ms % 1000 / 100)) $((cpu / 10)) $((cpu % 10)))
  stages+=("$line")
  echo "== $line"
  stage_start=$now
  stage_ticks=$ticks
}
trap '[ ${#stages[@]} -eq 0 ] || printf "stage times:\n%s\n" "${stages[@]}"' EXIT
"$top/scripts/setup.sh"
stage_done setup
build=${PANELCRAFT_BUILD_DIR:-$top/build}
"$top/scripts/build.sh" "$@"
stage_done build
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
stage_done tests
# The Debian package, made from the build and checked (lintian, the desktop
# entry, the AppStream description, the manual pages). A sanitizer build
# makes no package. PANELCRAFT_PACKAGE_CHECK=0 leaves it out.
if [ "${PANELCRAFT_PACKAGE_CHECK:-1}" != 0 ] &&
  ! grep -q '^PANELCRAFT_SANITIZE[A-Z_]*:BOOL=ON' "$build/CMakeCache.txt"; then
  bash "$top/scripts/lint_package.sh" "$build"
  stage_done package
fi
# Fuzz smoke: every libFuzzer harness of fuzz/ for a few seconds with a fixed
# seed, in a clang build of its own, so that a crash regression fails the run.
# PANELCRAFT_FUZZ_SMOKE=0 leaves it out.
if [ "${PANELCRAFT_FUZZ_SMOKE:-1}" != 0 ]; then
  fuzz_build=${PANELCRAFT_FUZZ_BUILD_DIR:-$top/build-fuzz}
  CC=clang CXX=clang++ cmake -S "$top" -B "$fuzz_build" -G Ninja -DPANELCRAFT_FUZZ=ON -DPANELCRAFT_TESTS=OFF \
    -DPANELCRAFT_BENCH=OFF >/dev/null
  cmake --build "$fuzz_build" --target fuzzers -j "$(nproc)"
  stage_done fuzz-build
  bash "$top/fuzz/run.sh" smoke "$fuzz_build" "${PANELCRAFT_FUZZ_SECONDS:-5}"
  stage_done fuzz-smoke
fi
