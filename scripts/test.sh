#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite against the embedded engine.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
cd "$root/build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2
# The Debian package of both builds (build/delegacje_4.0-1_amd64.deb).
cmake --build "$root/build" --target package
