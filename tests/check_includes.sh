#!/usr/bin/env bash
# The include rule: a file in a top folder includes only its own folder and the folders its
# library reaches through its arrows (RULES, written by the build: "folder: used used ...").
# Prints every include against the rule as file:line: text, and every cycle between folders;
# with a README (third argument) also every folder whose arrows in its layout map differ from the
# build's. Exits non-zero if there is any.
set -euo pipefail
RULES="$1"
SOURCE_DIR="$2"
README="${3:-}"
cd "$SOURCE_DIR"

readme_bad=0
if [ -n "$README" ]; then
  # Map lines: four spaces, "folder/", a description, and "  -> a, b" unless it uses nothing.
  awk -v rules="$RULES" '
    function sorted(list,    n, parts, i, j, t, out) {
      n = split(list, parts, /[ ,]+/)
      for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (parts[j] < parts[i]) { t = parts[i]; parts[i] = parts[j]; parts[j] = t }
      out = ""; for (i = 1; i <= n; i++) if (parts[i] != "") out = out (out == "" ? "" : " ") parts[i]
      return out
    }
    BEGIN { while ((getline line < rules) > 0) { split(line, p, ":"); built[p[1]] = sorted(p[2]) } }
    /^## Layout/ { inLayout = 1; next }
    /^## / { inLayout = 0 }
    inLayout && /^    [a-z]+\/ / {
      name = $1; sub(/\/$/, "", name)
      arrows = ""; if (index($0, "  -> ")) { arrows = $0; sub(/.*  -> /, "", arrows) }
      shown[name] = sorted(arrows)
    }
    END {
      for (name in built) {
        if (!(name in shown)) { print "README: no line for " name "/ in the layout map"; bad = 1 }
        else if (shown[name] != built[name]) { print "README: " name "/ -> " shown[name] " but the build says -> " built[name]; bad = 1 }
      }
      for (name in shown) if (!(name in built)) { print "README: " name "/ is in the layout map but is no library"; bad = 1 }
      exit bad
    }' "$README" || readme_bad=1
fi

mapfile -t folders < <(sed -n 's/^\([^:]*\):.*/\1/p' "$RULES")
# Folders that are not layers but hold code a layer must never include.
others="app tests bench tools"

for folder in "${folders[@]}"; do
  [ -d "$folder" ] || continue
  grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.inl' \
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' "$folder" || true
done | awk -v rules="$RULES" -v others="$others" '
  BEGIN {
    while ((getline line < rules) > 0) {
      split(line, parts, ":")
      name = parts[1]; layer[name] = 1
      n = split(parts[2], used, " ")
      for (i = 1; i <= n; i++) uses[name, used[i]] = 1
      usesList[name] = parts[2]
    }
    split(others, o, " "); for (i in o) layer[o[i]] = 1
    # Everything each folder reaches, following the arrows.
    for (name in usesList) {
      delete seen; delete todo; head = 0; tail = 0
      n = split(usesList[name], used, " ")
      for (i = 1; i <= n; i++) { todo[tail++] = used[i] }
      while (head < tail) {
        cur = todo[head++]
        if (cur in seen) continue
        seen[cur] = 1; reach[name, cur] = 1
        m = split(usesList[cur], next_, " ")
        for (j = 1; j <= m; j++) todo[tail++] = next_[j]
      }
      if ((name, name) in reach) { print "cycle: " name " reaches itself through its arrows"; bad = 1 }
    }
  }
  {
    # file:line:text
    split($0, f, ":"); file = f[1]; from = file; sub(/\/.*/, "", from)
    text = $0; sub(/^[^:]*:[^:]*:/, "", text)
    target = text; sub(/^[^"<]*["<]/, "", target); sub(/[">].*$/, "", target)
    if (target ~ /(^|\/)\.\.(\/|$)/) { print $0 "   <- climbs out of its folder"; bad = 1; next }
    if (index(target, "/") == 0) next
    top = target; sub(/\/.*/, "", top)
    if (!(top in layer) || top == from || ((from, top) in reach)) next
    print $0 "   <- " from " may not include " top "/"
    bad = 1
  }
  END { exit bad ? 1 : 0 }
' || exit 1
exit "$readme_bad"
