#!/usr/bin/env bash
# Installs the Debian packages the build and tests need. Quick when nothing is missing:
# only packages that dpkg does not already list as installed are fetched.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  liblzf-dev liblua5.4-dev nlohmann-json3-dev libasio-dev libcurl4-openssl-dev libssl-dev
  libzip-dev zlib1g-dev libfmt-dev libtsl-ordered-map-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang clang-format ccache lld
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
