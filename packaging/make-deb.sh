#!/usr/bin/env bash
# Builds the Debian package kelvo_<version>_<arch>.deb in build-deb/ (or $KELVO_BUILD_DIR)
# and checks it with lintian. The build leaves the tests out: the package needs only the
# program, the tool and the sample bank.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-packaging-deps.sh
build=${KELVO_BUILD_DIR:-build-deb}
cmake -S . -B "$build" -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j2
rm -f "$build"/kelvo_*.deb
(cd "$build" && cpack -G DEB)
deb=$(ls "$build"/kelvo_*.deb)
# Errors fail the build; warnings and notes are shown.
lintian --fail-on error --display-info "$deb"
echo "$deb"
