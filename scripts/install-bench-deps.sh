#!/bin/sh
# Installs what the start-up benchmark needs beyond scripts/install-deps.sh: hyperfine to
# time the programs, and GTK 3's headers for the GTK peer program.
exec "$(dirname "$0")/install-deps.sh" hyperfine libgtk-3-dev
