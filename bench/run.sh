#!/usr/bin/env bash
# The whole benchmark table in one command, on a fresh clone: installs what a Debian
# machine lacks for it (as root), builds the bench preset and runs every case, saying
# which of the three steps it is at. The last line is the verdict: how many goal rows
# of the table are missed (exit status 1 when any is, or when no goal row was printed).
set -euo pipefail
cd "$(dirname "$0")/.."

echo "bench: 1/3 the packages a fresh machine lacks" >&2
.ci/install-deps build bench
# The browser of the axis page's rows; without it those rows say they were not measured.
.ci/install-deps browser || echo "bench: no browser: the axis page's rows are not measured" >&2
echo "bench: 2/3 building the bench preset (build/bench)" >&2
cmake --preset bench
cmake --build --preset bench
echo "bench: 3/3 every case, round by round" >&2
report=$(mktemp)
trap 'rm -f "$report"' EXIT
cmake --build --preset bench-run | tee "$report"

# A goal row is one with a "met" cell: yes, or **no**.
goals=$(grep -cE '^\|.*\| (yes|\*\*no\*\*) \|' "$report" || true)
missed=$(grep -cE '^\|.*\| \*\*no\*\* \|' "$report" || true)
if [ "$goals" -eq 0 ]; then
  echo "bench: verdict: no goal row in the report: nothing was judged"
  exit 1
fi
echo "bench: verdict: $missed of $goals goal rows missed"
[ "$missed" -eq 0 ]
