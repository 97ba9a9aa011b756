#!/usr/bin/env bash
# Rewrites the golden leaguedump files of tests/data/golden from the current code (after a deliberate
# change of the dump's output): builds the dev preset's tools and writes every dump the tests compare.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)" --target make_sample_league leaguedump
dates=$(sed -n 's/^ *set(golden_dates \(.*\))$/\1/p' tools/CMakeLists.txt)
tools=build/dev/tools
QUIL_UPDATE_GOLDEN=1 tools/check_golden_dumps.sh $tools/make_sample_league $tools/leaguedump
# shellcheck disable=SC2086
QUIL_UPDATE_GOLDEN=1 tools/check_golden_dumps.sh $tools/make_sample_league $tools/leaguedump $dates
