# shellcheck shell=bash disable=SC2034
# Shared by scripts/format and scripts/check-format (bash; source it after wine-env.sh):
#
#   APIO_CF                 the clang-format to use; the style (.clang-format) is written for
#                           clang-format 14, Debian 12's, so APIO_CLANG_FORMAT overrides it only
#                           on purpose
#   APIO_CF_STYLE           its --style option
#   apio_format_files       the C++ files the house style covers, one a line, relative to the
#                           checkout: the tracked *.cpp and *.h that exist (all outside build/ and
#                           out/ when the tree is not a git checkout)

APIO_CF=${APIO_CLANG_FORMAT:-clang-format-14}
APIO_CF_STYLE=--style=file:$APIO_ROOT/.clang-format
command -v "$APIO_CF" >/dev/null 2>&1 || apio_die "$APIO_CF is not installed: run scripts/setup"

apio_format_files() {
  if git -C "$APIO_ROOT" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$APIO_ROOT" && git ls-files -- '*.cpp' '*.h' | while IFS= read -r f; do
      [ ! -f "$f" ] || echo "$f"
    done)
  else
    (cd "$APIO_ROOT" && find . \( -path ./build -o -path ./out -o -path ./.git \) -prune -o \
      -type f \( -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||' | sort)
  fi
}
