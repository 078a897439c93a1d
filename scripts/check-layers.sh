#!/usr/bin/env bash
# Fails when a folder of src/ includes a folder above it. The layers, bottom up; script and
# field are one layer. The linker catches calls that go up; this catches the includes, which
# can bring inline code or shared state along without a call.
set -euo pipefail
cd "$(dirname "$0")/.."
rank() {
  case "$1" in
    platform) echo 0 ;; engine) echo 1 ;; sound) echo 2 ;; ui) echo 3 ;; gamedata) echo 4 ;;
    script|field) echo 5 ;; town) echo 6 ;; demo) echo 7 ;; app) echo 8 ;; *) echo 99 ;;
  esac
}
status=0
while IFS= read -r line; do
  file=${line%%:*}
  folder=$(echo "$file" | cut -d/ -f2)
  target=$(echo "$line" | sed -E 's/.*#include "([a-z]+)\/.*/\1/')
  if [ "$(rank "$target")" -gt "$(rank "$folder")" ]; then
    echo "upward include: $line"
    status=1
  fi
done < <(grep -rnE '#include "[a-z]+/' src)
exit $status
