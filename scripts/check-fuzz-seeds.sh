#!/usr/bin/env bash
# The committed seeds are what make-fuzz-seeds writes today: every seed it makes is committed as
# it makes it, and every committed "seed-*" file is one it still makes. Other files of
# fuzz/corpus (inputs put there by hand or found by a fuzzer) are left alone.
# Usage: scripts/check-fuzz-seeds.sh [MAKE-FUZZ-SEEDS] (default build/test/make-fuzz-seeds)
set -euo pipefail
cd "$(dirname "$0")/.."
tool=${1:-build/test/make-fuzz-seeds}
fresh=$(mktemp -d)
trap 'rm -rf "$fresh"' EXIT
"$tool" "$fresh" >/dev/null
status=0
while IFS= read -r made; do
  committed="fuzz/corpus/${made#"$fresh"/}"
  if [ ! -f "$committed" ]; then
    echo "fuzz seeds: $committed is made by make-fuzz-seeds but not committed"; status=1
  elif ! cmp -s "$made" "$committed"; then
    echo "fuzz seeds: $committed differs from what make-fuzz-seeds makes"; status=1
  fi
done < <(find "$fresh" -type f | sort)
while IFS= read -r committed; do
  if [ ! -f "$fresh/${committed#fuzz/corpus/}" ]; then
    echo "fuzz seeds: $committed is committed but make-fuzz-seeds no longer makes it"; status=1
  fi
done < <(find fuzz/corpus -type f -name 'seed-*' | sort)
if [ "$status" -ne 0 ]; then
  echo "fuzz seeds: run make-fuzz-seeds (from the source folder) and commit fuzz/corpus"
fi
exit "$status"
