#!/usr/bin/env bash
# The core libraries stay free of Qt: only ui/ folders and workspace/ may include Qt headers.
set -euo pipefail
cd "$(dirname "$0")/.."
hits=$(grep -rnE '#\s*include\s*[<"]Q[A-Za-z]*(/[A-Za-z]+)?[>"]' \
    core platform league scoring reports owner installer tools fuzz bench tests/support 2>/dev/null \
    | grep -v '/ui/' | grep -v '^installer/main.cpp' || true)
if [ -n "$hits" ]; then
    echo "Qt headers in a Qt-free library:"
    echo "$hits"
    exit 1
fi
echo "Qt-free libraries: no Qt headers."
