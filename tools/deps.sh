#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the product need (run as root or with sudo).
set -euo pipefail
packages=(
  cmake ninja-build g++ clang libclang-rt-dev
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6-dev libqt6sql6-sqlite libgl1-mesa-dev
  libsqlite3-dev zlib1g-dev qt6-translations-l10n libgtest-dev libgmock-dev libbenchmark-dev
  python3-ezdxf python3-dbfread python3-dbf python3-fonttools python3-pil poppler-utils fonts-dejavu-core librecad locales
  libocct-foundation-dev libocct-modeling-algorithms-dev libocct-data-exchange-dev libocct-ocaf-dev
  libocct-visualization-dev libtbb-dev freecad
  dpkg-dev shared-mime-info desktop-file-utils
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo_cmd=(); [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  # Another installer may hold the lock for a while: wait for it rather than fail.
  "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y -qq "${missing[@]}"
fi
