#!/usr/bin/env bash
# Longer fuzzing: builds the libFuzzer targets (build-fuzz/) and runs each one in turn for the
# time given, starting from its seeds, its regression inputs and what earlier runs kept
# (build-fuzz/fuzz/<target>_corpus). Inputs that crash are kept in fuzz/regressions/<target>/,
# where every later run (and ctest) starts from them. Prints one line of figures per target.
#   scripts/fuzz.sh --minutes N [TARGET...]
#   scripts/fuzz.sh --runs N [TARGET...]         a number of executions instead of a time
set -euo pipefail
cd "$(dirname "$0")/.."

minutes=""
runs=""
targets=()
while (($#)); do
    case "$1" in
        --minutes) minutes="$2"; shift 2 ;;
        --runs) runs="$2"; shift 2 ;;
        -h|--help) sed -n '2,8p' "$0"; exit 0 ;;
        -*) echo "unknown option $1" >&2; exit 2 ;;
        *) targets+=("$1"); shift ;;
    esac
done
if [ -z "$minutes" ] && [ -z "$runs" ]; then
    echo "give --minutes N or --runs N" >&2
    exit 2
fi
if ((${#targets[@]} == 0)); then
    targets=(fuzz_parse_received fuzz_preset_reader fuzz_ini_reader fuzz_eq_text_reader)
fi

CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_FUZZ=ON >/dev/null
cmake --build build-fuzz --target "${targets[@]}"

status=0
for target in "${targets[@]}"; do
    corpus=build-fuzz/fuzz/${target}_corpus
    regressions=fuzz/regressions/$target
    mkdir -p "$corpus" "$regressions"
    limit=(-max_total_time="$(awk -v m="${minutes:-0}" 'BEGIN { printf "%d", m * 60 + 0.5 }')")
    if [ -n "$runs" ]; then limit=(-runs="$runs"); fi
    log=build-fuzz/fuzz/$target.log
    start=$(date +%s)
    set +e
    UBSAN_OPTIONS=halt_on_error=1 "build-fuzz/fuzz/$target" "${limit[@]}" -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$regressions/" \
        "$corpus" "fuzz/corpus/$target" "$regressions" >"$log" 2>&1
    result=$?
    set -e
    seconds=$(($(date +%s) - start))
    runs_done=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    coverage=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -1)
    echo "$target: ${runs_done:-?} executions in ${seconds} s (${speed:-?}/s), ${coverage:-cov ?}, exit $result, see $log"
    if [ "$result" -ne 0 ]; then
        status=1
        grep -E '^(==[0-9]+==ERROR|SUMMARY|artifact_prefix|Test unit written)' "$log" | head -5 || true
    fi
done
exit $status
