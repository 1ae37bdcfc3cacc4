#!/usr/bin/env bash
# The whole benchmark table in one command, on a fresh clone: installs what a Debian
# machine lacks for it (as root), builds the bench preset and runs every case.
set -euo pipefail
cd "$(dirname "$0")/.."

need=()
for tool in cmake ninja g++ python3; do
  command -v "$tool" >/dev/null 2>&1 || need+=("$tool")
done
[ -f /usr/include/benchmark/benchmark.h ] || need+=(libbenchmark-dev)
if [ ${#need[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "missing: ${need[*]} (Debian packages; install them or run as root)" >&2
    exit 1
  fi
  pkgs=()
  for n in "${need[@]}"; do
    case "$n" in
      ninja) pkgs+=(ninja-build) ;;
      *) pkgs+=("$n") ;;
    esac
  done
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${pkgs[@]}"
fi

exec cmake --workflow --preset bench
