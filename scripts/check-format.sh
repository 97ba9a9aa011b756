#!/usr/bin/env bash
# Every C++ file is formatted by .clang-format; prints the files that are not and fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bad=$(git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run 2>&1 | grep -oE '^[^:]+:[0-9]+:[0-9]+: warning' | cut -d: -f1 | sort -u || true)
if [ -n "$bad" ]; then
    echo "Not formatted (run scripts/format.sh):"
    echo "$bad"
    exit 1
fi
echo "Formatting: clean."
