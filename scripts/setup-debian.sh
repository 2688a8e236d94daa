#!/usr/bin/env bash
# Installs every Debian package that building, testing and running Quorvane needs.
# Works as root or through sudo; does nothing when everything is already present.
#   scripts/setup-debian.sh              what the build, the tests and the program need
#   scripts/setup-debian.sh --packaging  and what scripts/package-check needs besides
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev libx11-dev
  qt6-tools-dev qt6-l10n-tools qt6-tools-dev-tools  # LinguistTools: the .ts template and the .qm files
  qt6-translations-l10n  # Qt's own texts (Yes, No, the file chooser) in the user's language
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libcli11-dev libsodium-dev
  libarchive-dev  # libarchive: a folder as a POSIX pax archive inside a stream crypt
  libssl-dev  # OpenSSL's libcrypto: the Strong chunks' ChaCha20-Poly1305
  libzxcvbn-dev  # zxcvbn: the strength meter of new Strong passphrases
  xvfb xauth x11-utils shared-mime-info xdg-utils desktop-file-utils
  libfile-mimeinfo-perl  # mimetype: what xdg-mime types files with outside a desktop session
  librsvg2-bin  # rsvg-convert: the PNG icons are rendered from the SVGs at build time
  appstream  # appstreamcli: the tests validate the AppStream metainfo
  python3-gi gir1.2-nautilus-4.0  # the GNOME Files extension, imported by its test
  openbox  # a window manager for the tests of placement and titles under Xvfb
  qt6-gtk-platformtheme  # GTK's chooser and keys, for the tests under the GTK theme
  at-spi2-core python3-pyatspi dbus  # the walk of the windows through AT-SPI
  dpkg-dev file clang-format
  clang libclang-rt-14-dev  # scripts/fuzz: libFuzzer
  time bc gnuplot-nox  # bench/cli_throughput.sh: peak memory, the arithmetic, the chart
  age openssl gnupg  # the peers bench/cli_throughput.sh times the CLI against
)
if [ "${1:-}" = "--packaging" ]; then
  packages+=(
    lintian  # the packages' check against Debian's policy
    devscripts  # hardening-check
    debootstrap  # the bare Debian 12 root the packages are installed into
  )
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "setup: need root or sudo to install: ${missing[*]}" >&2
  exit 1
fi

echo "setup: installing ${missing[*]}" >&2
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
