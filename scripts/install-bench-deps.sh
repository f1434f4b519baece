#!/bin/sh
# Installs what the start-up benchmark needs beyond scripts/install-deps.sh: GTK 3's headers
# for the GTK peer program. (The benchmark times its programs itself, with python3.)
exec "$(dirname "$0")/install-deps.sh" libgtk-3-dev
