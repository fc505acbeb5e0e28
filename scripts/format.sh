#!/usr/bin/env bash
# Formats every C++ source and header the repository tracks (and new ones) with .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' | xargs -r clang-format -i
