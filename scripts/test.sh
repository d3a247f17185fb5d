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
print_stages() { [ ${#stages[@]} -eq 0 ] || { echo "stage times:"; printf "  %s\n" "${stages[@]}"; }; }
trap print_stages EXIT
"$top/scripts/setup.sh"
stage_done setup
build=${PANELCRAFT_BUILD_DIR:-$top/build}
"$top/scripts/build.sh" "$@"
stage_done build

# Fuzz smoke: every libFuzzer harness of fuzz/ for a few seconds with a fixed
# seed, in a clang build of its own, so that a crash regression fails the run.
# PANELCRAFT_FUZZ_SMOKE=0 leaves it out. The tests mostly wait, so the fuzz
# build runs beside them at the lowest priority, on the cores they leave idle.
fuzz=${PANELCRAFT_FUZZ_SMOKE:-1}
fuzz_build=${PANELCRAFT_FUZZ_BUILD_DIR:-$top/build-fuzz}
fuzz_pid=""
if [ "$fuzz" != 0 ]; then
  CC=clang CXX=clang++ cmake -S "$top" -B "$fuzz_build" -G Ninja -DPANELCRAFT_FUZZ=ON -DPANELCRAFT_TESTS=OFF \
    -DPANELCRAFT_BENCH=OFF >/dev/null
  nice -n 19 cmake --build "$fuzz_build" --target fuzzers -j "$(nproc)" >"$fuzz_build/build.log" 2>&1 &
  fuzz_pid=$!
  trap '[ -z "$fuzz_pid" ] || kill "$fuzz_pid" 2>/dev/null; print_stages' EXIT
fi

# Most tests wait on a line, a process or a timer rather than compute: two
# per core keep both cores busy (a test that computes says so with its
# PROCESSORS property).
ctest --test-dir "$build" --output-on-failure -j "$(($(nproc) * 2))"
stage_done tests
# The Debian package, made from the build and checked (lintian, the desktop
# entry, the AppStream description, the manual pages). A sanitizer build
# makes no package. PANELCRAFT_PACKAGE_CHECK=0 leaves it out.
if [ "${PANELCRAFT_PACKAGE_CHECK:-1}" != 0 ] &&
  ! grep -q '^PANELCRAFT_SANITIZE[A-Z_]*:BOOL=ON' "$build/CMakeCache.txt"; then
  bash "$top/scripts/lint_package.sh" "$build"
  stage_done package
fi
if [ "$fuzz" != 0 ]; then
  if ! wait "$fuzz_pid"; then
    fuzz_pid=""
    tail -50 "$fuzz_build/build.log"
    echo "the fuzz build failed (whole log: $fuzz_build/build.log)" >&2
    exit 1
  fi
  fuzz_pid=""
  stage_done fuzz-build
  bash "$top/fuzz/run.sh" smoke "$fuzz_build" "${PANELCRAFT_FUZZ_SECONDS:-5}"
  stage_done fuzz-smoke
fi
