#!/usr/bin/env bash
# Installs the Debian package with dpkg into a temporary root (its own package database, a copy
# of this machine's, so that the dependencies are checked against what is installed here), runs
# the installed programs from there without a display (--version and --help of each, the client's
# check with the embedded demo database created on first use, which loads the module from its
# installed folder), reads the manual pages, removes the package and checks that nothing is left.
# Takes the package's path, or makes it with scripts/package.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
DEB=${1:-$(./scripts/package.sh)}
ROOT=$(mktemp -d /tmp/zanto-pkgroot.XXXXXX)
HOMEDIR=$(mktemp -d /tmp/zanto-pkghome.XXXXXX)
trap 'rm -rf "$ROOT" "$HOMEDIR"' EXIT
PROGRAMS=(zanto-client zanto-demo-station zanto-db zanto-devices zanto-devsim zanto-labelcap)
fail() { echo "package-check: $*" >&2; exit 1; }

name=$(dpkg-deb -f "$DEB" Package)
version=$(dpkg-deb -f "$DEB" Version)
if [ "$(id -u)" -eq 0 ]; then
  ADMIN=$ROOT/var/lib/dpkg
  mkdir -p "$ADMIN/info" "$ADMIN/updates" "$ADMIN/triggers"
  cp /var/lib/dpkg/status "$ADMIN/status"
  # The other packages' file lists stay empty: this root holds none of their files.
  for f in /var/lib/dpkg/info/*.list; do : >"$ADMIN/info/${f##*/}"; done
  dpkg() { command dpkg --root="$ROOT" --log=/dev/null "$@"; }
  dpkg -i "$DEB" >/dev/null || fail "dpkg could not install $DEB"
  [ "$(dpkg-query --admindir="$ADMIN" -W -f='${Status}' "$name")" = "install ok installed" ] || fail "$name is not installed"
else
  # dpkg installs as root only: the files are unpacked, without the package database's checks.
  ADMIN=""
  command dpkg -x "$DEB" "$ROOT"
  echo "package-check: not root: unpacked without dpkg's install and removal"
fi

# No display and no platform chosen, as from a terminal or a timer.
run() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u ZANTO_STATION_FILE -u ZANTO_DB_URL \
    HOME="$HOMEDIR" XDG_CONFIG_HOME="$HOMEDIR/config" XDG_DATA_HOME="$HOMEDIR/data" XDG_CACHE_HOME="$HOMEDIR/cache" \
    XDG_RUNTIME_DIR="$HOMEDIR" "$@"
}
BIN=$ROOT/usr/bin
for p in "${PROGRAMS[@]}"; do
  [ -x "$BIN/$p" ] || fail "$p is not in /usr/bin"
  out=$(run "$BIN/$p" --version) || fail "$p --version failed"
  [ "$out" = "$p $version" ] || fail "$p --version printed '$out'"
  out=$(run "$BIN/$p" --help) || fail "$p --help failed"
  grep -q "^Usage: $p " <<<"$out" || fail "$p --help printed no synopsis"
  grep -q "^Examples:" <<<"$out" || fail "$p --help printed no example"
  page=$ROOT/usr/share/man/man1/$p.1.gz
  [ -s "$page" ] || fail "no manual page for $p"
  if command -v groff >/dev/null; then
    warnings=$(zcat "$page" | groff -man -Tutf8 -ww -z 2>&1) || fail "$p.1 does not format"
    [ -z "$warnings" ] || fail "$p.1: $warnings"
  fi
done
for f in usr/share/applications/zanto-client.desktop usr/share/icons/hicolor/scalable/apps/zanto-client.svg; do
  [ -s "$ROOT/$f" ] || fail "/$f is missing"
done
for s in Ok chimes Erro; do
  [ "$(head -c 4 "$ROOT/usr/share/zanto/sons/$s.wav" 2>/dev/null)" = RIFF ] || fail "the sound $s.wav is missing"
done

# The client from its installed place: the demo database created on first use, the login, the
# module loaded from the package's library folder, and the demo's simulated devices and capture
# printer started from the installed programs (ready means they answer).
printf 'zanto\n' >"$HOMEDIR/password"
out=$(run timeout 120 "$BIN/zanto-client" --check --demo --user zanto --password-file "$HOMEDIR/password" 2>&1) ||
  fail "the installed client cannot start: $out"
grep -q "zanto-client: ready" <<<"$out" || fail "the installed client did not get ready: $out"

if [ -n "$ADMIN" ]; then
  dpkg -r "$name" >/dev/null || fail "dpkg could not remove $name"
  [ -z "$(dpkg-query --admindir="$ADMIN" -W -f='${Status}' "$name" 2>/dev/null | grep -v '^deinstall ok config-files$' || true)" ] ||
    fail "$name is still known to dpkg"
  left=$(find "$ROOT" -mindepth 1 -path "$ROOT/var" -prune -o -print)
  [ -z "$left" ] || fail "left after removal: $left"
  echo "package-check: $(basename "$DEB") installs, runs from /usr without a display and removes cleanly"
else
  echo "package-check: $(basename "$DEB") runs from /usr without a display"
fi
