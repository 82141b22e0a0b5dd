#!/usr/bin/env bash
# Builds the Debian package and installs it on a fresh Debian root, as a
# user of the package would: apt-get install, then both programs from the
# PATH and the man page. Needs root (debootstrap, chroot) and the Debian
# archive that this machine's apt uses.
#   scripts/check-deb.sh [FRESH_ROOT]
# FRESH_ROOT: an unused minimal root of this machine's release (.ci/run
# gives one); by default one is made with debootstrap, and removed after.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
source "$SPRINTOVA_ROOT/scripts/debian-root.sh"
sprintova_install_missing
[ "$(id -u)" -eq 0 ] || { echo "check-deb.sh: run as root (debootstrap, chroot)" >&2; exit 2; }

sprintova_build build-package -DCMAKE_BUILD_TYPE=Release -DSPRINTOVA_TESTS=OFF \
  -DSPRINTOVA_BENCHMARKS=OFF
(cd "$SPRINTOVA_ROOT/build-package" && cpack -G DEB >/dev/null)
package=$(ls "$SPRINTOVA_ROOT"/build-package/sprintova_*.deb)

root=${1:-}
if [ -z "$root" ]; then
  archive=$(sprintova_debian_archive)
  [ -n "$archive" ] || { echo "check-deb.sh: no Debian archive in this machine's apt sources" >&2; exit 2; }
  root=$(mktemp -d /var/tmp/sprintova-debian-XXXXXX)
  trap 'sprintova_remove_root "$root"' EXIT
  sprintova_make_root "$root" "$archive" "$(sprintova_debian_suite)"
fi
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
cp "$package" "$root/tmp/"
in_root() { sprintova_in_root "$root" "$@"; }

in_root apt-get update -qq
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "/tmp/$(basename "$package")" \
  >/dev/null
in_root sh -c "printf ' 0\n' | sprintova" | grep -q 'Sprintova - Version'
in_root sprintova-slips --help | grep -q 'Usage: sprintova-slips'
printf 'date,60ft,1320ft\n2024-05-04,1.50,10.00\n' | in_root sprintova-slips - | grep -q ',estimated,'
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq man-db >/dev/null
in_root env MANPAGER=cat man sprintova | grep -q 'estimate a whole drag-strip run'
in_root env MANPAGER=cat man sprintova-slips | grep -q 'EXIT STATUS'
in_root grep -q 'MIT License' /usr/share/doc/sprintova/copyright
for page in index.html sprintova.mjs sprintova-engine.js service-worker.js; do
  in_root test -s "/usr/share/sprintova/web/$page"
done
echo "check-deb.sh: $(basename "$package") installs and runs on a fresh Debian root"
