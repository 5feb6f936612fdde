#!/usr/bin/env bash
# Registers tramlex in a scratch registry and service folder, then runs a Lua script in formhost that
# drives the editor over a private session bus (the bus starts the editor from the service file).
# Usage: formhost_test.sh path/to/tramlex path/to/formhost script.lua
set -euo pipefail
tramlex=$1
formhost=$2
script=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export XDG_DATA_HOME=$dir/data QUILLON_REGISTRY=$dir/registry
"$tramlex" --register
dbus-run-session -- "$formhost" --headless --registry "$QUILLON_REGISTRY" --script "$script" "$dir"
