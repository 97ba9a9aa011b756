#!/usr/bin/env bash
# Installs what is needed, builds under AddressSanitizer and UndefinedBehaviorSanitizer, runs every test;
# then builds the release type with warnings as errors, so that every build type compiles clean, and the
# fuzz targets, each run once over its seeds.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/check-qt-free.sh
scripts/check-format.sh
scripts/build.sh asan
# The build leaves gigabytes to be written back to disk; a test that syncs a file it writes would wait
# behind them, so they are written first.
sync
ctest --preset asan
scripts/build.sh release-werror
scripts/build.sh fuzz
scripts/fuzz-seeds.sh
