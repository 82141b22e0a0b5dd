#!/usr/bin/env bash
# Installs whatever Sprintova needs to build and test on Debian, and nothing
# when all of it is there already. Sourced by start.sh and test.sh.
set -euo pipefail

# Everything a configure, build and test of every target needs on a minimal
# Debian (debootstrap --variant=minbase): .ci/run checks that on a fresh root.
sprintova_packages=(g++ clang cmake make pkg-config libncurses-dev libgtest-dev libgmock-dev
                    libbenchmark-dev tmux python3 locales scdoc groff-base dpkg-dev file
                    libcli11-dev libcsv-dev nlohmann-json3-dev libcairo2-dev libfontconfig-dev strace
                    libmpfr-dev
                    # the other machines' builds: arm64 (its libcsv through multiarch) run
                    # under qemu-user, WebAssembly under node, Google Test from its source
                    g++-aarch64-linux-gnu qemu-user libcsv-dev:arm64 emscripten nodejs
                    googletest chromium chromium-driver python3-selenium)

sprintova_install_missing() {
  local missing=()
  for package in "${sprintova_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}" >&2
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  if [[ " ${missing[*]}" == *:arm64* ]] && ! dpkg --print-foreign-architectures | grep -qx arm64; then
    "${sudo[@]}" dpkg --add-architecture arm64
  fi
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
}

# Configures and builds one build tree:
#   sprintova_build DIR [--target T]... [cmake options...]
sprintova_build() {
  local dir=$1
  shift
  local target=()
  while [ "${1:-}" = --target ]; do
    target+=(--target "$2")
    shift 2
  done
  local start=$SECONDS
  cmake -S "$SPRINTOVA_ROOT" -B "$SPRINTOVA_ROOT/$dir" "$@" >/dev/null
  cmake --build "$SPRINTOVA_ROOT/$dir" -j"$(nproc)" "${target[@]}"
  echo "$dir: configured and built in $((SECONDS - start)) s on $(nproc) processors" >&2
}

# Configures and builds one of the builds that CMakePresets.json names
# (plain, sanitize, clang, thread), in its own folder:
#   sprintova_build_preset NAME
sprintova_build_preset() {
  local preset=$1
  local start=$SECONDS
  (cd "$SPRINTOVA_ROOT" && cmake --preset "$preset" >/dev/null &&
    cmake --build --preset "$preset" -j"$(nproc)")
  echo "$preset: configured and built in $((SECONDS - start)) s on $(nproc) processors" >&2
}

SPRINTOVA_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
