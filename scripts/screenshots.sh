#!/usr/bin/env bash
# Writes the pictures of the programs' windows, as a person sees them on an X display, for a look: the
# window programs' screenshot cases run under a virtual display (Xvfb) and save PNG files.
# Usage: scripts/screenshots.sh [build folder, default build/asan] [output folder, default screenshots]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/asan}
out=${2:-screenshots}
cmake --build "$build" --target workspace_tests installer_ui_tests
mkdir -p "$out"
export QUIL_SCREENSHOT_DIR
QUIL_SCREENSHOT_DIR=$(cd "$out" && pwd)
# Pictures, not tests: the X libraries' own allocations are no concern of theirs.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
for program in tests/workspace/workspace_tests tests/installer/ui/installer_ui_tests; do
    QT_QPA_PLATFORM=xcb xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24" \
        "$build/$program" --gtest_filter='*.screenshot*' --gtest_brief=1
done
echo "Pictures in $QUIL_SCREENSHOT_DIR:"
ls "$QUIL_SCREENSHOT_DIR"
