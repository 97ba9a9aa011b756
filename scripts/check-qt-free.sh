#!/usr/bin/env bash
# The core libraries stay free of Qt: only ui/ folders and workspace/ may include Qt headers.
set -euo pipefail
cd "$(dirname "$0")/.."
folders=(core platform league scoring reports owner installer tools fuzz bench tests/support)
for folder in "${folders[@]}"; do
    if [ ! -d "$folder" ]; then
        echo "check-qt-free.sh names a folder that does not exist: $folder"
        exit 1
    fi
done
hits=$(grep -rnE '#\s*include\s*[<"]Q[A-Za-z]*(/[A-Za-z]+)?[>"]' "${folders[@]}" | grep -v '^[a-z/]*/ui/' || true)
if [ -n "$hits" ]; then
    echo "Qt headers in a Qt-free library:"
    echo "$hits"
    exit 1
fi
echo "Qt-free libraries: no Qt headers."
