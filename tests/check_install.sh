#!/usr/bin/env bash
# The installed game as a player gets it: `cmake --install` into a fresh prefix, then the game
# plays one level from outside the source and build folders, with no content path given, so it
# must find the content installed beside itself.
set -euo pipefail
BUILD_DIR="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$BUILD_DIR" --prefix "$prefix" >/dev/null
if [ -e "$prefix/share/dartline/content/local-secrets.json" ]; then
  echo "local-secrets.json was installed"; exit 1
fi
cd "$prefix"
status=0
output="$(env -u DARTLINE_CONTENT "$prefix/bin/dartline" --headless --autoplay 1 --data-dir "$prefix/data" 2>&1)" || status=$?
printf '%s\n' "$output" | grep -v '^analytics' || true
[ "$status" -eq 0 ] || { echo "the installed game exited with $status"; exit 1; }
printf '%s\n' "$output" | grep -qE '^Level 1 +B00 +won' || { echo "the installed game did not win level 1"; exit 1; }
