#!/usr/bin/env bash
# Installs what is needed, builds Quil99, writes the sample league and starts the program on it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh release
sample=sample
build/release/tools/make_sample_league "$sample"
export QUIL99_PROGRAM_DIR="$PWD/$sample"
exec build/release/workspace/Quil99 "$PWD/$sample/SAMPLE.ZZ9"
