#!/usr/bin/env bash
# Sets up, builds and starts Sprintova.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
sprintova_install_missing
sprintova_build build --target sprintova
exec "$SPRINTOVA_ROOT/build/sprintova"
