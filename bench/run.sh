#!/usr/bin/env bash
# The whole benchmark table in one command, on a fresh clone: installs what a Debian
# machine lacks for it (as root), builds the bench preset and runs every case.
set -euo pipefail
cd "$(dirname "$0")/.."

.ci/install-deps build bench

exec cmake --workflow --preset bench
