#!/usr/bin/env bash
# Installs what is needed, builds Quil99 and the sample writer (nothing else), writes the sample league
# into sample/ when it is not there yet (--fresh writes it anew) and starts the program on it.
set -euo pipefail
cd "$(dirname "$0")/.."
fresh=0
for arg in "$@"; do
    case "$arg" in
    --fresh) fresh=1 ;;
    *)
        echo "usage: scripts/run.sh [--fresh]" >&2
        exit 2
        ;;
    esac
done
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target Quil99 make_sample_league
sample=sample
# The sample is kept between runs, so that a weekly import into it is still there next time.
if [ "$fresh" = 1 ] || [ ! -d "$sample" ]; then
    rm -rf "$sample"
    build/release/tools/make_sample_league "$sample"
fi
export QUIL99_PROGRAM_DIR="$PWD/$sample"
# As the installed launcher does, the program starts in its own folder (player pictures are read there).
program="$PWD/build/release/workspace/Quil99"
cd "$sample"
exec "$program" "$PWD/SAMPLE.ZZ9"
