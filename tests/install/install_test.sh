#!/usr/bin/env bash
# Installs the build tree into a scratch prefix, then works from the installed tree alone, with an
# environment holding only PATH and HOME: the gallery runs headless from PATH, the bus starts the
# installed editor from the installed service file, the desktop files validate and the man pages render.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A prefix that cannot be written: the installer's own message, a failure status, and nothing new in
# the build tree (ctest's own log aside).
touch "$work/marker"
if cmake --install "$build" --prefix /proc/quillon > "$work/refused.log" 2>&1; then fail "install into /proc succeeded"; fi
grep -q "CMake Error" "$work/refused.log" || fail "no installer message: $(cat "$work/refused.log")"
written=$(find "$build" -newer "$work/marker" -type f -not -path "$build/Testing/*" | head)
[ -z "$written" ] || fail "a refused install wrote into the build tree: $written"

# Installed somewhere other than the configured prefix (and moved again further down).
prefix=$work/opt/quillon
cmake --install "$build" --prefix "$prefix" > "$work/install.log" || { cat "$work/install.log" >&2; fail "install"; }
mkdir -p "$work/home"
clean() { env -i PATH="$prefix/bin:/usr/bin:/bin" HOME="$work/home" "$@"; }

# Nothing installed may point back into the build tree.
for f in "$prefix"/bin/formhost "$prefix"/bin/tramlex "$prefix"/lib*/libqplatform.so.* "$prefix"/lib*/quillon/modules/*.so; do
  [ -L "$f" ] && continue
  if readelf -d "$f" | grep -F "$build" > /dev/null; then fail "$f names the build tree: $(readelf -d "$f" | grep -i path)"; fi
done
# The editor's language list and help guide lie beside it, where it looks for them.
for f in winnls.dat TRAMLEX.html; do [ -f "$prefix/bin/$f" ] || fail "$f is not installed beside tramlex"; done
readelf -d "$prefix"/lib*/libqplatform.so | grep -q 'SONAME.*libqplatform\.so\.[0-9]' || fail "libqplatform has no versioned SONAME"
readelf -d "$prefix"/lib*/libzb32r60.so | grep -q 'SONAME.*libzb32r60\.so\.[0-9]' || fail "libzb32r60 has no versioned SONAME"

# The bus starts the installed editor from the installed service file, for a user who never registered.
clean XDG_DATA_DIRS="$prefix/share" dbus-run-session -- gdbus call --session --dest org.quillon.Tramlex \
  --object-path /org/quillon/Tramlex/RCInterface --method org.quillon.Tramlex.RCInterface.Fetch 1 \
  > "$work/fetch.txt" 2>&1 || fail "activation of the installed editor: $(cat "$work/fetch.txt")"
grep -q "Exec=$prefix/bin/tramlex --automation" "$prefix"/share/dbus-1/services/org.quillon.Tramlex.service ||
  fail "service file: $(cat "$prefix"/share/dbus-1/services/org.quillon.Tramlex.service)"

# The gallery once where it was installed: the user's registry now names modules in this prefix.
(cd "$work/home" && clean formhost --headless --run-for 0 "$prefix/share/quillon/gallery/gallery.frm") ||
  fail "installed formhost could not run the installed gallery"
registry=$work/home/.local/share/quillon/registry
grep -qF "$prefix/" "$registry" || fail "the registry does not name the installed modules"
# Then the tree moves: its libraries and modules are found relative to themselves, and registry
# entries pointing into the removed prefix are registered again from the modules now in use.
mv "$prefix" "$work/moved"
prefix=$work/moved

# The gallery from PATH: modules come from the installed folder, with no variable set.
gallery=$(echo "$prefix"/share/quillon/gallery/gallery.frm)
(cd "$work/home" && clean formhost --headless --run-for 500 --screenshot "$work/gallery.png" "$gallery") ||
  fail "installed formhost could not run the installed gallery"
python3 - "$work/gallery.png" <<'PY' || fail "the gallery screenshot"
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
w, h = struct.unpack(">II", data[16:24])
assert w >= 400 and h >= 200, f"{w}x{h} is too small for the gallery"
# A failed module load leaves an empty form: the picture must hold more than a few colours.
pos, idat = 8, b""
while pos < len(data):
    n, kind = struct.unpack(">I4s", data[pos:pos + 8])
    if kind == b"IDAT": idat += data[pos + 8:pos + 8 + n]
    pos += 12 + n
assert len(set(zlib.decompress(idat))) > 16, "the screenshot is nearly blank"
PY
! grep -qF "$work/opt/quillon/" "$registry" && grep -qF "$prefix/" "$registry" || fail "the registry still names the removed prefix"

# A program of one's own, built against the installed tree only (the package, not the build tree).
cmake -S "$src/examples/cpphost" -B "$work/cpphost" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" > "$work/cpphost.log" 2>&1 &&
  cmake --build "$work/cpphost" >> "$work/cpphost.log" 2>&1 || { cat "$work/cpphost.log" >&2; fail "building cpphost"; }
out=$(cd "$work/home" && clean "$work/cpphost/cpphost" --headless) || fail "cpphost: $out"
grep -Eq '^KVCL200\.KvClockCtrl\.1 shows [0-2][0-9]:[0-5][0-9]:[0-5][0-9]$' <<< "$out" || fail "cpphost printed: $out"
# pkg-config finds the same library from the prefix.
PKG_CONFIG_PATH=$(echo "$prefix"/lib*/pkgconfig) pkg-config --libs quillon-platform | grep -q -- "-lqplatform" ||
  fail "pkg-config quillon-platform"

# Desktop files and man pages.
desktop-file-validate "$prefix"/share/applications/*.desktop || fail "desktop-file-validate"
for page in formhost tramlex; do
  out=$(MANWIDTH=80 man -l "$prefix/share/man/man1/$page.1" 2>&1 | col -b)
  grep -q "^NAME" <<< "$out" && grep -q "$page" <<< "$out" || fail "man -l $page.1: $out"
done
echo "install tree OK"
