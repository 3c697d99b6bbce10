#!/usr/bin/env bash
# Installs, besides the project's own dependencies, what making the Debian package and the
# README's screenshots needs: dpkg-shlibdeps (dpkg-dev) for the package's dependencies,
# lintian to check the package, rsvg-convert (librsvg2-bin) to render the icons, and
# ImageMagick to look at the screenshots. The test suite needs none of these.
set -euo pipefail
exec "$(dirname "$0")/install-deps.sh" dpkg-dev lintian librsvg2-bin imagemagick "$@"
