#!/usr/bin/env bash
# Installs the Debian packages the program, its tools and its tests need (only the missing ones).
set -euo pipefail
PACKAGES=(
  build-essential cmake ninja-build dpkg-dev
  qt6-base-dev libqt6sql6-ibase qt6-charts-dev
  libfbclient2 firebird-dev firebird3.0-server-core firebird3.0-utils firebird3.0-server
  libmstch-dev libxlsxwriter-dev libzip-dev libcurl4-openssl-dev libssl-dev ca-certificates
  qt6-translations-l10n
  libgtest-dev poppler-utils python3-pyftpdlib fonts-dejavu-core
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Instalacja pakietów: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
