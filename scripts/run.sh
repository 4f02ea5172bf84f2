#!/usr/bin/env bash
# Set-up and build, then start the desktop program linked to its built-in virtual processor, so
# it can be tried without a processor. Start build/shell/QV418N without arguments to use the link
# chosen in the settings (USB by default).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh >&2
exec build/shell/QV418N --simulator
