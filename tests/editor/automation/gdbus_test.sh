#!/usr/bin/env bash
# Drives "tramlex --automation" with gdbus on the private bus this script runs on, then checks that
# registration lets a fresh bus start the server on demand. Usage: gdbus_test.sh path/to/tramlex
set -euo pipefail
tramlex=$1
dir=$(mktemp -d)
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    rm -rf "$dir"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
expect() { [ "$1" = "$2" ] || fail "expected [$2], got [$1]"; }
iface=org.quillon.Tramlex.RCInterface
call() {
    local method=$1
    shift
    gdbus call --session --dest org.quillon.Tramlex --object-path /org/quillon/Tramlex/RCInterface \
        --method "$iface.$method" "$@"
}
prop() {
    gdbus call --session --dest org.quillon.Tramlex --object-path /org/quillon/Tramlex/RCInterface \
        --method "org.freedesktop.DBus.Properties.$1" "$iface" "${@:2}"
}

# The server works in another folder than its clients, as when the bus starts it.
(cd / && exec "$tramlex" --automation) &
pid=$!
gdbus wait --session --timeout 30 org.quillon.Tramlex

rc=$dir/app.rc
expect "$(call OpenRC "$rc")" "(false, '$rc')"
expect "$(call Add 0 'Hello')" "(true, 1, 'Hello')"
expect "$(call Add 0 '')" "(true, 2, '')"
expect "$(call Update 2 'Second')" "(true, 2, 'Second')"
expect "$(call Fetch 2)" "('Second', 2)"
expect "$(call Fetch 9)" "('', 9)"
expect "$(call Delete 9)" "(true, 0)"
expect "$(call OpenRC "$rc")" "(false, '$rc')"
expect "$(call Fetch 1)" "('Hello', 1)"

expect "$(prop Get Visible)" "(<false>,)"
prop Set Visible '<true>' >/dev/null
expect "$(prop Get Visible)" "(<true>,)"
prop Set WindowState '<int16 2>' >/dev/null
expect "$(prop Get WindowState)" "(<int16 2>,)"
prop Set Language "<'France'>" >/dev/null
expect "$(prop Get Language)" "(<'France'>,)"
expect "$(call Fetch 1)" "('<TRNS>Hello', 1)"

expect "$(call SaveRC "$rc")" "(false, '$rc')"
grep -q $'^\tIDS_FRANCE + 00002\t"<TRNS>Second"\r$' "$rc" || fail "saved file lacks the French row"
grep -q $'^#define IDS_DEFAULT CTRY_DEFAULT<<16 // Shift Left 16 bits\r$' "$dir/app.H" || fail "header"

# Relative names mean the caller's folder.
(cd "$dir" && expect "$(call SaveRC relative.rc)" "(false, 'relative.rc')")
grep -q $'^\tIDS_FRANCE + 00001\t"<TRNS>Hello"\r$' "$dir/relative.rc" || fail "relative save went elsewhere"
[ -f "$dir/relative.H" ] || fail "relative header missing"

# A failing save is an error of the call; the server goes on serving.
if call SaveRC "$dir/missing/x.rc" >/dev/null 2>"$dir/err"; then fail "save into a missing folder succeeded"; fi
grep -q 'org.quillon.Automation.Error.E75' "$dir/err" || fail "unexpected error: $(cat "$dir/err")"
expect "$(call Fetch 2)" "('<TRNS>Second', 2)"

# A code page 1252 file's text reaches the client as UTF-8 and is saved as UTF-8 without a mark.
printf 'IDS_X + 1 "Caf\xe9 \x80"\r\n' > "$dir/cp1252.rc"
expect "$(call OpenRC "$dir/cp1252.rc")" "(false, '$dir/cp1252.rc')"
# gdbus prints in the locale's character set: ask for UTF-8 whatever the caller's locale is.
expect "$(LC_ALL=C.UTF-8 call Fetch 1)" "('Café €', 1)"
expect "$(call SaveRC "$dir/utf8.rc")" "(false, '$dir/utf8.rc')"
grep -q $'^\tIDS_DEFAULT + 00001\t"Caf\xc3\xa9 \xe2\x82\xac"\r$' "$dir/utf8.rc" || fail "1252 text not saved as UTF-8"
[ "$(head -c 3 "$dir/utf8.rc" | od -An -tx1 | tr -d ' ')" != efbbbf ] || fail "byte-order mark written"

expect "$(call Terminate)" "()"
wait "$pid" || fail "server exit status $?"
pid=

# The editor started by a person: the file named opens, the window shows, clients reach the same project,
# and Terminate ends it too.
(cd "$dir" && exec "$tramlex" ./app.rc) &
pid=$!
gdbus wait --session --timeout 30 org.quillon.Tramlex
expect "$(prop Get Visible)" "(<true>,)"
expect "$(call Fetch 2)" "('<TRNS>Second', 2)"
# The file named relatively on the command line is the same file a client names absolutely: opening it
# keeps the edits.
expect "$(call Update 2 'Edited')" "(true, 2, 'Edited')"
expect "$(call OpenRC "$rc")" "(false, '$rc')"
expect "$(call Fetch 2)" "('Edited', 2)"
expect "$(call Terminate)" "()"
wait "$pid" || fail "editor exit status $?"
pid=

# Registration: a bus started afterwards finds the service file and starts the server on demand.
data=$dir/data
XDG_DATA_HOME=$data "$tramlex" --register
service=$data/dbus-1/services/org.quillon.Tramlex.service
grep -qx "Exec=$(readlink -f "$tramlex") --automation" "$service" || fail "service file: $(cat "$service")"
XDG_DATA_HOME=$data dbus-run-session -- bash -c '
    set -e
    out=$(gdbus call --session --dest org.quillon.Tramlex --object-path /org/quillon/Tramlex/RCInterface \
        --method org.quillon.Tramlex.RCInterface.Fetch 1)
    [ "$out" = "('"''"', 1)" ] || { echo "activated server answered $out" >&2; exit 1; }
    gdbus call --session --dest org.quillon.Tramlex --object-path /org/quillon/Tramlex/RCInterface \
        --method org.quillon.Tramlex.RCInterface.Terminate >/dev/null
' || fail "start on demand"
XDG_DATA_HOME=$data "$tramlex" --unregister
[ ! -e "$service" ] || fail "service file left after --unregister"
echo PASS
