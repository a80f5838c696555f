# shellcheck shell=sh disable=SC2154
# Sourced by the package tests: step <what> command... prints "== <what>", runs the command
# (bounded: 120 s) with its output in $work/step.log ($work: the sourcing script's work folder),
# shown only when it fails, and then ends the script with "FAIL: <command>".
step() {
  echo "== $1"
  shift
  if ! timeout 120 "$@" >"$work/step.log" 2>&1; then
    cat "$work/step.log"
    echo "FAIL: $*"
    exit 1
  fi
}
