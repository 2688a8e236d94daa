#!/usr/bin/env bash
# Installs the build under a temporary prefix and checks what the desktop reads from it: the
# AppStream metainfo (appstreamcli), the desktop entry, the icons at every size, and the version
# in the metainfo's release and the man pages' headings.
#   desktop_files.sh <build folder> <version> <major.minor> <release date>
set -euo pipefail
build=$1
version=$2
short_version=$3
release_date=$4
for tool in appstreamcli desktop-file-validate file; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
share=$prefix/share
status=0
fail() { echo "FAIL: $*"; status=1; }

metainfo=$share/metainfo/io.github.quorvane.Quorvane.metainfo.xml
[ -f "$metainfo" ] || { echo "FAIL: the metainfo was not installed"; exit 1; }
# --strict fails on warnings too; --no-net keeps the test off the network.
appstreamcli validate --no-net --strict "$metainfo" || fail "appstreamcli validate"
# The metainfo together with the entry and icons it points at, as a software centre sees them.
appstreamcli validate-tree --no-net "$prefix" || fail "appstreamcli validate-tree"
grep -q '<launchable type="desktop-id">quorvane.desktop</launchable>' "$metainfo" ||
  fail "the metainfo does not launch quorvane.desktop"
grep -qF "<release version=\"$version\" date=\"$release_date\"/>" "$metainfo" ||
  fail "the metainfo's release is not $version of $release_date: $(grep '<release ' "$metainfo")"

for page in quorvane quorvane-cli; do
  man=$prefix/share/man/man1/$page.1.gz
  heading=".TH ${page^^} 1 \"${release_date:0:4}\" \"Quorvane $short_version\" \"User Commands\""
  if [ ! -f "$man" ]; then
    fail "man1/$page.1.gz was not installed"
  elif [ "$(zcat "$man" | head -n 1)" != "$heading" ]; then
    fail "man1/$page.1.gz begins '$(zcat "$man" | head -n 1)', not '$heading'"
  fi
done

entry=$share/applications/quorvane.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate"
for line in 'StartupNotify=true' 'Categories=Utility;Security;'; do
  grep -qx "$line" "$entry" || fail "the entry lacks $line"
done

# Each icon as drawn, and as a PNG of exactly its folder's size.
for icon in apps/quorvane mimetypes/application-x-quorvane-crypt; do
  [ -f "$share/icons/hicolor/scalable/$icon.svg" ] || fail "scalable/$icon.svg is missing"
  for size in 16 22 24 32 48 64 128 256; do
    png=$share/icons/hicolor/${size}x${size}/$icon.png
    if [ ! -f "$png" ]; then
      fail "${size}x${size}/$icon.png is missing"
    elif ! file -b "$png" | grep -q "^PNG image data, $size x $size,"; then
      fail "${size}x${size}/$icon.png is $(file -b "$png")"
    fi
  done
done
[ $status -eq 0 ] && echo "ok: metainfo, entry, icons and man pages"
exit $status
