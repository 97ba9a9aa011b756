#!/usr/bin/env bash
# Installs what is needed, builds under AddressSanitizer and UndefinedBehaviorSanitizer, runs every test;
# then builds the release type with warnings as errors, so that every build type compiles clean.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/check-qt-free.sh
scripts/check-format.sh
scripts/build.sh asan
ctest --preset asan
scripts/build.sh release-werror
