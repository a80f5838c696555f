#!/bin/sh
# The examples of the README and of the guides in docs/ are the code the tests build: each fenced
# block that follows a line "<!-- example: <file> -->" must be that file of the checkout, from the
# block's first line to the file's end (so a file may start with a comment the page leaves out).
#
# usage: readme_examples_test.sh <checkout>
set -eu
root=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# Writes each marked block to $dir/<n>, its file name to $dir/<n>.name and the page that shows it
# to $dir/<n>.page.
awk -v dir="$dir" -v root="$root/" '
  FNR == 1 { page = substr(FILENAME, length(root) + 1) }
  /^<!-- example: .* -->$/ { name = $3; want = 1; next }
  want && /^```/ {
    want = 0; inside = 1; n++
    print name > (dir "/" n ".name"); print page > (dir "/" n ".page")
    next
  }
  inside && /^```$/ { inside = 0; next }
  inside { print > (dir "/" n) }
' "$root/README.md" "$root"/docs/*.md

count=0
failures=0
for names in "$dir"/*.name; do
  [ -f "$names" ] || break
  block=${names%.name}
  file=$(cat "$names")
  page=$(cat "$block.page")
  count=$((count + 1))
  first=$(head -n 1 "$block")
  start=$(grep -n -x -F -- "$first" "$root/$file" 2>/dev/null | head -n 1 | cut -d: -f1)
  if [ -n "$start" ] && tail -n "+$start" "$root/$file" | diff -u - "$block" >"$dir/diff"; then
    echo "ok   $page example = $file"
  else
    echo "FAIL $page example differs from $file:"
    [ -n "$start" ] && cat "$dir/diff" || echo "     (its first line is not in $file)"
    failures=$((failures + 1))
  fi
done
[ "$count" -gt 0 ] || { echo "FAIL no '<!-- example: <file> -->' block in README.md or docs/"; exit 1; }
# The first program stays on the front page.
grep -q -x -F '<!-- example: tests/consumer/main.cpp -->' "$root/README.md" ||
  { echo "FAIL README.md does not show tests/consumer/main.cpp"; exit 1; }
[ $failures -eq 0 ]
