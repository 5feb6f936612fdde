#!/usr/bin/env bash
# Registers tramlex in a scratch registry and service folder, then runs the connector test on a private
# session bus that finds the service file there. Usage: connector_test.sh path/to/tramlex path/to/test
set -euo pipefail
tramlex=$1
test=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export XDG_DATA_HOME=$dir/data QUILLON_REGISTRY=$dir/registry TRAMLEX_TEST_DIR=$dir
"$tramlex" --register
grep -q $'^progid\tTramlex.RCInterface\t{D6C8A2AF-95C3-11D2-AA02-0080AD03AC87}$' "$QUILLON_REGISTRY" ||
    { echo "registry lacks the class: $(cat "$QUILLON_REGISTRY")" >&2; exit 1; }
dbus-run-session -- "$test"
"$tramlex" --unregister
if grep -q Tramlex "$QUILLON_REGISTRY"; then echo "registry keeps Tramlex after --unregister" >&2; exit 1; fi
[ ! -e "$XDG_DATA_HOME/dbus-1/services/org.quillon.Tramlex.service" ] || { echo "service file left" >&2; exit 1; }
