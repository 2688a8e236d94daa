#!/usr/bin/env bash
# Builds the two Debian packages from a build folder and checks what each holds: the console
# program's package without anything of Qt or X, the window's with its desktop files, the
# control fields, the copyright and changelog Debian asks for, and the programs taken out.
#   debian_package.sh <build folder> <version>
set -euo pipefail
build=$1
version=$2
for tool in cpack dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log"; echo "FAIL: cpack"; exit 1; }
status=0
fail() { echo "FAIL: $*"; status=1; }

cli=$work/out/quorvane-cli_${version}-1_amd64.deb
gui=$work/out/quorvane_${version}-1_amd64.deb
for deb in "$cli" "$gui"; do
  [ -f "$deb" ] || { ls "$work/out"; echo "FAIL: $(basename "$deb") was not made"; exit 1; }
done
[ "$(ls "$work"/out/*.deb | wc -l)" -eq 2 ] || fail "more packages than two: $(ls "$work"/out/*.deb)"

contents() { dpkg-deb -c "$1" | awk '{print $6}' | grep -v '/$'; }
expect_files() {  # expect_files <deb> <file>...
  local deb=$1 f
  shift
  for f in "$@"; do
    grep -qx -- "$f" <(contents "$deb") || fail "$f is not in $(basename "$deb")"
  done
}

expect_files "$cli" ./usr/bin/quorvane-cli ./usr/share/man/man1/quorvane-cli.1.gz \
  ./usr/share/bash-completion/completions/quorvane-cli \
  ./usr/share/zsh/vendor-completions/_quorvane-cli \
  ./usr/share/fish/vendor_completions.d/quorvane-cli.fish \
  ./usr/share/doc/quorvane-cli/copyright ./usr/share/doc/quorvane-cli/changelog.Debian.gz
expect_files "$gui" ./usr/bin/quorvane ./usr/share/man/man1/quorvane.1.gz \
  ./usr/share/applications/quorvane.desktop ./usr/share/mime/packages/quorvane.xml \
  ./usr/share/icons/hicolor/scalable/apps/quorvane.svg \
  ./usr/share/icons/hicolor/scalable/mimetypes/application-x-quorvane-crypt.svg \
  ./usr/share/metainfo/io.github.quorvane.Quorvane.metainfo.xml \
  ./usr/share/icons/hicolor/48x48/apps/quorvane.png \
  ./usr/share/icons/hicolor/256x256/mimetypes/application-x-quorvane-crypt.png \
  ./usr/share/quorvane/help/index.html \
  ./usr/share/nautilus-python/extensions/quorvane.py \
  ./usr/share/kio/servicemenus/quorvane-encrypt.desktop \
  ./usr/share/kio/servicemenus/quorvane-crypt.desktop \
  ./usr/share/nemo/actions/quorvane-encrypt.nemo_action \
  ./usr/share/Thunar/sendto/quorvane-decrypt.desktop \
  ./usr/share/file-manager/actions/quorvane-upgrade.desktop \
  ./usr/share/doc/quorvane/copyright ./usr/share/doc/quorvane/changelog.Debian.gz \
  ./usr/share/lintian/overrides/quorvane

# Both install side by side: no file is in both. The console program's package holds nothing
# of the desktop, and no uncompressed manual page is in either.
shared=$(comm -12 <(contents "$cli" | sort) <(contents "$gui" | sort))
[ -z "$shared" ] || fail "files in both packages: $shared"
if contents "$cli" | grep -E 'applications/|mime/|icons/|metainfo/|bin/quorvane$'; then
  fail "desktop files in the console program's package"
fi
if { contents "$cli"; contents "$gui"; } | grep -E '/man1/.*\.1$'; then
  fail "an uncompressed manual page"
fi
# The desktop's databases are built where the package is installed (its triggers), never
# packaged: the install into the staging folder must not have run the tools.
if contents "$gui" | grep -E 'mime\.cache|mimeinfo\.cache|/mime/application/'; then
  fail "a desktop database in the package"
fi

# The control fields: the names, the version with its Debian revision, a maintainer with an
# address that is no stand-in, and the libraries each program links.
field() { dpkg-deb -f "$1" "$2"; }
for deb in "$cli" "$gui"; do
  name=$(basename "$deb")
  echo "== $name"
  dpkg-deb -f "$deb"
  [ "$(field "$deb" Version)" = "${version}-1" ] || fail "$name: Version $(field "$deb" Version)"
  [ "$(field "$deb" Source)" = "quorvane" ] || fail "$name: Source $(field "$deb" Source)"
  [[ $(field "$deb" Maintainer) =~ ^[^\<]+\ \<[^@\>]+@[^@\>]+\>$ ]] ||
    fail "$name: Maintainer '$(field "$deb" Maintainer)' has no address"
  if dpkg-deb -f "$deb" | grep -qiE 'localhost|example\.(com|org)'; then
    fail "$name: a placeholder in the control fields"
  fi
  [ -z "$(field "$deb" Homepage)" ] || fail "$name: a Homepage field"
  # Description lines within 80 columns, as Debian's tools show them.
  if dpkg-deb -f "$deb" Description | awk 'length > 80' | grep .; then
    fail "$name: a description line longer than 80 columns"
  fi
done
[ "$(field "$cli" Package)" = "quorvane-cli" ] || fail "the console package is $(field "$cli" Package)"
[ "$(field "$gui" Package)" = "quorvane" ] || fail "the window package is $(field "$gui" Package)"

cli_depends=$(field "$cli" Depends)
gui_depends=$(field "$gui" Depends)
for lib in libc6 libstdc++6 libsodium23; do
  [[ $cli_depends == *"$lib"* ]] || fail "quorvane-cli's Depends lacks $lib"
done
if grep -qiE 'qt|libx|libgl|libwayland' <<<"$cli_depends"; then
  fail "quorvane-cli depends on Qt or X: $cli_depends"
fi
for lib in libqt6widgets6 libqt6core6 libc6 libstdc++6 libsodium23; do
  [[ $gui_depends == *"$lib"* ]] || fail "quorvane's Depends lacks $lib"
done
[[ $gui_depends != *quorvane-cli* ]] || fail "quorvane depends on quorvane-cli, which it does not use"

# What Debian asks of each package: the copyright in its machine-readable form under the
# project's licence, and the changelog of this very version, both in the package's own folder.
for pair in "$cli:quorvane-cli" "$gui:quorvane"; do
  deb=${pair%%:*}
  package=${pair#*:}
  root=$work/root-$package
  dpkg-deb -x "$deb" "$root"
  copyright=$root/usr/share/doc/$package/copyright
  head -n 1 "$copyright" |
    grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "$package: the copyright file is not in the machine-readable format"
  grep -qx 'License: GPL-3+' "$copyright" || fail "$package: no GPL-3+ licence in the copyright"
  first=$(zcat "$root/usr/share/doc/$package/changelog.Debian.gz" | head -n 1)
  [ "$first" = "quorvane (${version}-1) unstable; urgency=medium" ] ||
    fail "$package: the changelog begins '$first'"
  for page in "$root"/usr/share/man/man1/*.gz; do
    zcat "$page" | head -n 1 | grep -q '^\.TH ' || fail "$page is not a manual page"
  done
done

version_text=$("$work/root-quorvane-cli/usr/bin/quorvane-cli" --version)
echo "quorvane-cli --version: $version_text"
[ "$version_text" = "quorvane-cli $version" ] || fail "unexpected version text"
# The window program answers --version without a display.
window_version=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
  "$work/root-quorvane/usr/bin/quorvane" --version)
echo "quorvane --version: $window_version"
[[ $window_version == "quorvane $version" ]] || fail "unexpected version text"
exit $status
