#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz and runs each of them in turn for
# SECONDS seconds (default 60), on a working copy of its seed corpus; names after SECONDS
# run only those targets. New inputs stay in
# build-fuzz/corpus; anything a target finds lands in build-fuzz/artifacts/<target>/.
# Exits non-zero when a target found something.
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
build=build-fuzz
targets=(fuzz_answers_text fuzz_answer_state fuzz_csharp_tokenizer fuzz_bank_reader fuzz_yaml_source
         fuzz_gift_reader fuzz_moodle_xml_reader fuzz_aiken_reader)
[ $# -gt 0 ] && targets=("$@")

cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DKELVO_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null || exit 2
cmake --build "$build" -j2 --target "${targets[@]}" || exit 2

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
failed=()
for t in "${targets[@]}"; do
  work="$build/corpus/$t"
  artifacts="$build/artifacts/$t"
  mkdir -p "$work" "$artifacts"
  # The YAML reader starts from the sample bank's source as it is today.
  [ "$t" = fuzz_yaml_source ] && cp samples/sample.yaml "$work/sample.yaml"
  dict=()
  [ -f "fuzz/dict/$t.dict" ] && dict=(-dict="fuzz/dict/$t.dict")
  # The readers of other quiz formats must survive deep nesting, which takes long inputs.
  max_len=()
  case "$t" in fuzz_gift_reader|fuzz_moodle_xml_reader) max_len=(-max_len=262144) ;; esac
  echo "== $t: ${seconds}s"
  if ! "$build/fuzz/$t" "$work" "fuzz/corpus/$t" "${dict[@]}" "${max_len[@]}" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$artifacts/" -print_final_stats=1 2>"$build/$t.log"; then
    failed+=("$t")
    echo "   FOUND something: see $build/$t.log and $artifacts/"
  fi
  grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|#[0-9]+ +DONE)' "$build/$t.log" | sed 's/^/   /'
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "Findings in: ${failed[*]}"
  exit 1
fi
echo "No findings."
