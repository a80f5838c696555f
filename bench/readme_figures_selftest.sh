#!/bin/sh
# Checks that readme_figures.py check really catches a README or a benchmark report
# (docs/benchmark.md) that disagrees with its results:
# each case changes one input in a copy and names the exit status and a word the output must hold.
#
# usage: readme_figures_selftest.sh <python3> <size limit in bytes>
set -eu
here=$(cd "$(dirname "$0")" && pwd)
python=$1
size_limit=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

failures=0
# case             status  output must contain
while read -r name want_status want_word; do
  cp "$here/results.json" "$tmp/results.json"
  cp "$here/../README.md" "$tmp/README.md"
  cp "$here/../docs/benchmark.md" "$tmp/benchmark.md"
  limit=$size_limit
  case $name in
    unchanged) ;;
    figure) sed -i 's/"demo_ms": [0-9.]*/"demo_ms": 999.99/' "$tmp/results.json" ;;
    key) sed -i 's/"startup_in_process"/"startup_elsewhere"/' "$tmp/results.json" ;;
    limit) limit=$((size_limit + 1024)) ;;
    markers) sed -i '/<!-- bench:end -->/d' "$tmp/README.md" ;;
    report) sed -i '/<!-- bench:end -->/d' "$tmp/benchmark.md" ;;
    headline) sed -i 's/"additem_us": [0-9.]*/"additem_us": 99.04/' "$tmp/results.json" ;;
    logview) sed -i 's/"filter_per_raw": [0-9.]*/"filter_per_raw": 9.876/' "$tmp/results.json" ;;
  esac
  status=0
  out=$("$python" "$here/readme_figures.py" check --results "$tmp/results.json" \
    --readme "$tmp/README.md" --report "$tmp/benchmark.md" --size-limit "$limit" 2>&1) || status=$?
  if [ "$status" -ne "$want_status" ]; then
    echo "FAIL $name: exit $status, expected $want_status; output: $out"
    failures=$((failures + 1))
  elif ! printf '%s\n' "$out" | grep -q -- "$want_word"; then
    echo "FAIL $name: output lacks '$want_word': $out"
    failures=$((failures + 1))
  else
    echo "ok   $name: exit $status, says $want_word"
  fi
done <<TABLE
unchanged  0  agree
figure     1  APIDemo 1000 ms
key        2  startup_in_process
limit      1  size limit
markers    2  README has no line <!-- bench:end -->
report     2  report has no line <!-- bench:end -->
headline   1  | 99.0 us |
logview    1  | 9.876 |
TABLE
[ $failures -eq 0 ]
