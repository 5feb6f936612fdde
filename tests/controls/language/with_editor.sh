#!/usr/bin/env bash
# Registers tramlex in a scratch registry and runs a program on a private session bus, where the bus
# starts the editor on demand. Usage: with_editor.sh path/to/tramlex program [args…]
set -euo pipefail
tramlex=$1
shift
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export XDG_DATA_HOME=$dir/data QUILLON_REGISTRY=$dir/registry QUILLON_WITH_EDITOR=1
"$tramlex" --register
timeout 120 dbus-run-session -- "$@"
