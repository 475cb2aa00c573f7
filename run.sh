#!/usr/bin/env bash
# Installs what is missing, builds Hortena and starts it.
set -euo pipefail
cd "$(dirname "$0")"
tools/build.sh
# The build records its program folder where the program looks for its installation record.
export XDG_CONFIG_DIRS="$PWD/build/xdg:${XDG_CONFIG_DIRS:-/etc/xdg}"
exec build/Hortena/Hortena "$@"
