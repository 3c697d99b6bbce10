#!/usr/bin/env bash
# Pictures of the real program on learners' desktops, under Xvfb, for the README:
#   docs/question-1366x768-125.png  a laptop screen of 1366 x 768 at a scale of 125%
#   docs/question-dark.png          a dark desktop theme (qt6ct's "darker" colour scheme)
# Each starts the program built in $KELVO_BUILD_DIR (default build-test/) on the sample bank,
# clicks the first test of the catalogue and takes the whole screen.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh xvfb xauth imagemagick xdotool qt6ct
build=${KELVO_BUILD_DIR:-build-test}
cmake --build "$build" -j2 --target kelvo sample_bank

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config/qt6ct"
cat >"$work/config/qt6ct/qt6ct.conf" <<CONF
[Appearance]
color_scheme_path=/usr/share/qt6ct/colors/darker.conf
custom_palette=true
style=Fusion
CONF

# shoot OUT WIDTHxHEIGHT SCALE [ENV...]: the program on a screen of that size and scale.
shoot() {
  local out=$1 size=$2 scale=$3
  shift 3
  xvfb-run -a -s "-screen 0 ${size}x24" bash -c '
    out=$1 scale=$2 program=$3
    shift 3
    env QT_SCALE_FACTOR="$scale" "$@" "$program" &
    pid=$!
    main=""
    for _ in $(seq 50); do
      main=$(xdotool search --onlyvisible --name "Kelvo" 2>/dev/null | head -1) && [ -n "$main" ] && break
      sleep 0.2
    done
    [ -n "$main" ] || { kill "$pid"; echo "screenshots: the main window did not appear" >&2; exit 1; }
    sleep 1
    # The first test of the catalogue: below the group caption.
    eval "$(xdotool getwindowgeometry --shell "$main")"
    xdotool mousemove "$(awk -v x="$X" -v s="$scale" "BEGIN { print int(x + 60 * s) }")" \
      "$(awk -v y="$Y" -v s="$scale" "BEGIN { print int(y + 36 * s) }")" click 1
    sleep 2
    import -window root "$out"
    kill "$pid"
  ' shoot "$out" "$scale" "$build/bin/kelvo" "$@"
  echo "$out: $(identify -format '%wx%h' "$out")"
}

shoot docs/question-1366x768-125.png 1366x768 1.25
shoot docs/question-dark.png 1366x768 1 XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORMTHEME=qt6ct
