#!/bin/sh
# Installs what the start-up benchmark needs beyond scripts/install-deps.sh: hyperfine to
# time the programs, and GTK 3's headers for the GTK peer program.
# Runs apt-get through sudo when not root; does nothing when all are present.
set -e
PACKAGES="hyperfine libgtk-3-dev"

missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
echo "Installing:$missing"
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends $missing
