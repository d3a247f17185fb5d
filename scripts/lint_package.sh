#!/usr/bin/env bash
# Makes the Debian package from a built build folder and checks it as Debian
# would: lintian (its errors fail the check; warnings and notes are shown),
# the desktop entry (desktop-file-validate), the AppStream description
# (appstreamcli, offline), a manual page for every program, the relations
# written by hand, and the change log's newest version against the
# package's. The test command runs it.
#   scripts/lint_package.sh [BUILD_DIR]      (default: build/)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-${PANELCRAFT_BUILD_DIR:-$top/build}}")
cd "$build"
rm -f panelcraft_*.deb
cpack -G DEB >cpack.log 2>&1 || { cat cpack.log; exit 1; }
debs=(panelcraft_*.deb)
deb=${debs[0]}
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
dpkg-deb -x "$deb" "$tree"

failed=0
fail() {
  echo "$deb: $*" >&2
  failed=1
}
lintian --fail-on error --display-info --tag-display-limit 0 "$deb" || fail "lintian reports errors"
desktop-file-validate "$tree"/usr/share/applications/*.desktop || fail "the desktop entry is not valid"
# The description itself, then its links into the installed tree (the
# desktop entry it launches).
{ appstreamcli validate --no-net "$tree"/usr/share/metainfo/*.metainfo.xml &&
  appstreamcli validate-tree --no-net "$tree"; } >appstream.log 2>&1 ||
  { cat appstream.log; fail "the AppStream description is not valid"; }
for program in "$tree"/usr/bin/*; do
  name=$(basename "$program")
  [ -f "$tree/usr/share/man/man1/$name.1.gz" ] || fail "$name has no manual page"
done
# Relations the shared-library scan cannot see: libcurl is loaded at the
# first download, Qt's Chinese texts are files.
for relation in "Depends libcurl4" "Recommends qt6-translations-l10n"; do
  read -r field package <<<"$relation"
  dpkg-deb -f "$deb" "$field" | grep -qw -- "$package" || fail "$field lacks $package"
done
version=$(dpkg-deb -f "$deb" Version)
logged=$(dpkg-parsechangelog -l "$tree/usr/share/doc/panelcraft/changelog.gz" -S Version)
[ "$logged" = "$version" ] || fail "the change log's newest entry is $logged, the package is $version"
[ "$failed" = 0 ] || exit 1
echo "$deb ($(du -k "$deb" | cut -f1) kB): lintian, desktop entry, AppStream, manual pages and change log checked"
