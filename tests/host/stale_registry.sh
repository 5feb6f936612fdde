#!/usr/bin/env bash
# A registry left by another build must not decide which module a host loads: the clock's class is
# pointed at another module (as an older checkout would leave it), and the host still shows the clock
# from the modules beside it. Also: a second start that registers nothing new leaves the file alone.
set -euo pipefail
formhost=$1
work=$2
rm -rf "$work" && mkdir -p "$work"
reg="$work/registry"
cat > "$work/clock.frm" <<'FRM'
VERSION 1.00
Begin Quillon.Form Stale
   ClientWidth = 2400
   ClientHeight = 1200
   Begin KVCL200.KvClockCtrl.1 Clock1
      Width = 1800
      Height = 600
   End
End
FRM
"$formhost" --headless --registry "$reg" --run-for 10 "$work/clock.frm"
grep -q 'progid=KVCL200.KvClockCtrl.1' "$reg"
clock=$(grep -o 'path=[^	]*kvclck32\.so' "$reg" | head -n1 | cut -d= -f2)
dice=${clock%kvclck32.so}kvdice32.so
[ -f "$dice" ]
sed -i "s#path=$clock#path=$dice#g" "$reg"
before=$(stat -c %Y.%i "$reg")
"$formhost" --headless --registry "$reg" --run-for 10 --screenshot "$work/clock.png" "$work/clock.frm"
grep -q "path=$clock" "$reg"
[ -s "$work/clock.png" ]
# Nothing new to register: the file is neither rewritten nor replaced.
touch -d '2001-01-01' "$reg"
before=$(stat -c %Y.%i "$reg")
"$formhost" --headless --registry "$reg" --run-for 10 "$work/clock.frm"
[ "$(stat -c %Y.%i "$reg")" = "$before" ]
echo "stale registry: ok"
