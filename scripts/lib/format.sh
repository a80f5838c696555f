# Shared by scripts/format and scripts/check-format (bash; source it after wine-env.sh):
#
#   apio_clang_format       prints the clang-format to use (installing clang-format-14 if missing)
#   apio_format_files       prints the C++ files the house style covers, one a line, relative to
#                           the checkout: the tracked *.cpp and *.h (all outside build/ and out/
#                           when the tree is not a git checkout)
#
# The style (.clang-format) is written for clang-format 14, Debian 12's; another version may
# format some lines differently, so APIO_CLANG_FORMAT only overrides the choice on purpose.

apio_clang_format() {
  if [ -n "${APIO_CLANG_FORMAT:-}" ]; then
    echo "$APIO_CLANG_FORMAT"
    return 0
  fi
  command -v clang-format-14 >/dev/null 2>&1 || apio_apt_install 0 clang-format-14 >&2
  command -v clang-format-14 >/dev/null 2>&1 || apio_die "clang-format-14 is not installed"
  echo clang-format-14
}

apio_format_files() {
  if git -C "$APIO_ROOT" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$APIO_ROOT" ls-files -- '*.cpp' '*.h'
  else
    (cd "$APIO_ROOT" && find . \( -path ./build -o -path ./out -o -path ./.git \) -prune -o \
      -type f \( -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||' | sort)
  fi
}
