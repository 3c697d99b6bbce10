#!/usr/bin/env bash
# Makes the README's screenshots from the real windows on the sample bank, under Xvfb:
#   docs/main-window.png       the catalogue
#   docs/question.png          a question in question mode
#   docs/review.png            the review page after "End testing"
#   docs/question-review.png   a question in review mode
# Installs what is missing, builds what is needed (in build-screenshots/, or $KELVO_BUILD_DIR),
# runs tests/install/screenshots.cpp, which starts up like the program and clicks through one
# attempt, and replaces the pictures in docs/ only when all four were made without an error.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-packaging-deps.sh
build=${KELVO_BUILD_DIR:-build-screenshots}
cmake -S . -B "$build" -DBUILD_TESTING=ON >/dev/null
cmake --build "$build" -j2 --target kelvo kelvo-bank sample_bank kelvo-screenshots

shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
status=0
xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$build/tests/kelvo-screenshots" "$build/bin" "$shots" 2>"$shots/stderr.txt" || status=$?

if [ "$status" -ne 0 ] || grep -q '^kelvo: error:\|^kelvo-screenshots:' "$shots/stderr.txt"; then
  cat "$shots/stderr.txt" >&2
  echo "screenshots: the run failed (status $status); docs/ is unchanged" >&2
  exit 1
fi

names=(main-window question review question-review)
for name in "${names[@]}"; do
  if ! [ -s "$shots/$name.png" ]; then
    echo "screenshots: $name.png was not made; docs/ is unchanged" >&2
    exit 1
  fi
done
mkdir -p docs
for name in "${names[@]}"; do
  mv "$shots/$name.png" "docs/$name.png"
  echo "docs/$name.png: $(identify -format '%wx%h' "docs/$name.png")"
done
