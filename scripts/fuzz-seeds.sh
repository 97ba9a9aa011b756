#!/usr/bin/env bash
# Runs every fuzz target of the fuzz preset once over its committed seeds (libFuzzer's -runs=0), so that
# no target or corpus rots: scripts/fuzz-seeds.sh [TARGET...] after scripts/build.sh fuzz.
# A target's seeds are fuzz/corpus/<name without _fuzz>/ (or fuzz/corpus/<name>/); a target without
# seeds fails. A crashing input is written to build/fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/fuzz/fuzz
artifacts=build/fuzz/artifacts
mkdir -p "$artifacts"
if [ $# -gt 0 ]; then
    targets=("$@")
else
    targets=()
    for file in fuzz/*_fuzz.cpp; do
        targets+=("$(basename "$file" .cpp)")
    done
fi
failed=0
for target in "${targets[@]}"; do
    corpus=fuzz/corpus/${target%_fuzz}
    [ -d "$corpus" ] || corpus=fuzz/corpus/$target
    if [ ! -d "$corpus" ] || [ -z "$(ls -A "$corpus")" ]; then
        echo "$target: no seeds in fuzz/corpus/" >&2
        failed=1
        continue
    fi
    if "$bin/$target" -runs=0 -timeout=60 -artifact_prefix="$artifacts/$target-" "$corpus" \
        >"$artifacts/$target.log" 2>&1; then
        echo "$target: $(ls "$corpus" | wc -l) seeds"
    else
        echo "$target: FAILED (build/fuzz/artifacts/$target.log)" >&2
        tail -n 30 "$artifacts/$target.log" >&2
        failed=1
    fi
done
exit $failed
