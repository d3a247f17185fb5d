#!/usr/bin/env bash
# Runs the libFuzzer harnesses of a fuzz build (PANELCRAFT_FUZZ=ON).
#
#   fuzz/run.sh smoke BUILD SECONDS [HARNESS...]
#       each harness for SECONDS with a fixed seed, from its seeds only, in a
#       scratch folder; exits non-zero at the first crash, hang or leak.
#   fuzz/run.sh campaign BUILD SECONDS [HARNESS...]
#       each harness for SECONDS, one after the other (one process at a
#       time), at the lowest priority; the corpus grows in fuzz/out/corpus/HARNESS, the log is
#       fuzz/out/HARNESS.log, findings land in fuzz/out/findings/.
#       Ends with a line per harness: executions, executions per second, result.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
mode=${1:?smoke or campaign}
build=$(cd "${2:?build folder}" && pwd)
seconds=${3:?seconds per harness}
shift 3
all=(statements statement_text device_reply check_value store archive jpeg gif ime old_pages)
harnesses=("$@")
[ $# -gt 0 ] || harnesses=("${all[@]}")

# Binary seeds (pictures, project files) are made by the build's make_seeds.
seeds_made="$build/fuzz-seeds"
"$build/fuzz/make_seeds" "$seeds_made" || { echo "make_seeds failed" >&2; exit 1; }

seed_dirs() {  # the seed folders of a harness
  case $1 in
    statement_text) echo "$here/corpus/statement_text $here/corpus/statements" ;;
    jpeg | gif | archive) echo "$seeds_made/$1" ;;
    *) echo "$here/corpus/$1" ;;
  esac
}
dictionary() {
  case $1 in
    statements | statement_text) echo "-dict=$here/dict/statements.dict" ;;
    device_reply | check_value) echo "-dict=$here/dict/protocol.dict" ;;
  esac
}

# Scratch files of the harnesses go to memory where there is room for them.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
common=(-timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=1024 -max_len=65536 -print_final_stats=1)
status=0
summary=()

# One smoke run of harness $1; its report goes to $2/$1.txt and its exit
# code to $2/$1.rc.
smoke_one() {
  local h=$1 results=$2 work rc runs
  local -a seeds
  read -r -a seeds <<<"$(seed_dirs "$h")"
  work=$(mktemp -d)
  "$build/fuzz/${h}_fuzz" "${common[@]}" $(dictionary "$h") -seed=1 -max_total_time="$seconds" \
    -artifact_prefix="$work/" "$work" "${seeds[@]}" >"$work/log" 2>&1
  rc=$?
  runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$work/log" | grep -o '[0-9]*$')
  {
    if [ $rc -ne 0 ]; then
      echo "fuzz smoke: $h FAILED (exit $rc)"
      grep -E 'ERROR|SUMMARY|#[0-9]+ 0x|Test unit written' "$work/log" | head -40
    else
      echo "fuzz smoke: $h ok, ${runs:-?} runs in ${seconds}s"
    fi
  } >"$results/$h.txt"
  echo $rc >"$results/$h.rc"
  rm -rf "$work"
}

if [ "$mode" = smoke ]; then
  # Each harness is one process on one core: as many at once as there are
  # cores, the reports printed in the harnesses' order.
  results=$(mktemp -d)
  for h in "${harnesses[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do wait -n; done
    smoke_one "$h" "$results" &
  done
  wait
  passed=0 failed=0
  for h in "${harnesses[@]}"; do
    cat "$results/$h.txt"
    if [ "$(cat "$results/$h.rc")" = 0 ]; then passed=$((passed + 1)); else failed=$((failed + 1)) status=1; fi
  done
  rm -rf "$results"
  echo "fuzz smoke: $passed passed, $failed failed"
  exit $status
fi

for h in "${harnesses[@]}"; do
  program="$build/fuzz/${h}_fuzz"
  read -r -a seeds <<<"$(seed_dirs "$h")"
  out="$here/out"
  mkdir -p "$out/corpus/$h" "$out/findings"
  start=$(date +%s)
  nice -n 19 "$program" "${common[@]}" $(dictionary "$h") -max_total_time="$seconds" \
    -artifact_prefix="$out/findings/$h-" "$out/corpus/$h" "${seeds[@]}" >"$out/$h.log" 2>&1
  rc=$?
  took=$(($(date +%s) - start))
  runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$out/$h.log" | tail -1 | grep -o '[0-9]*$')
  result=$([ $rc -eq 0 ] && echo clean || echo "FINDING (exit $rc)")
  summary+=("$h: ${runs:-?} executions in ${took}s, $(( ${runs:-0} / (took > 0 ? took : 1) )) exec/s, $result")
  echo "${summary[-1]}" | tee -a "$out/summary.txt"
  [ $rc -eq 0 ] || status=1
done
exit $status
