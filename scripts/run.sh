#!/usr/bin/env bash
# Set-up and build, then start the program. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh >&2
if [ $# -eq 0 ]; then set -- --help; fi
exec build/cli/qv418n-cli "$@"
