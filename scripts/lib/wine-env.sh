# Shared by scripts/test and scripts/demo (bash; source it, then call the functions):
#
#   install_deps            install the Debian packages that are missing (nothing else)
#   apio_apt_install <0|1> package...   install the given packages (1: add the i386 architecture)
#   lock_checkout           one test or demo run per checkout at a time (they share the prefixes)
#   configure_build <preset> [targets...]   configure once (each time with the cache settings
#                           in APIO_CONFIGURE_ARGS), then build (parallel)
#   prepare_prefix <arch>   create build/wine/<arch> if absent, with the 1024x768 virtual desktop
#   start_display <arch>    start an Xvfb of our own for that prefix; sets APIO_DISPLAY_<arch>
#   start_wine_env <arch> [bin]   wineserver, wineboot and the desktop keeper (from bin, by default
#                           the GCC preset's), detached from every stream; sets APIO_KEEPER_PID_<arch>
#   stop_all                end all of the above that this script started (by PID / own prefix)
#
# arch is win32 (preset mingw-i686) or win64 (preset mingw-x86_64). Each architecture gets its
# own display, so that a screenshot of the root window shows that prefix's desktop only.
# Use as:  trap stop_all EXIT; trap 'exit 130' INT; trap 'exit 143' TERM; trap 'exit 129' HUP

APIO_ROOT=$(cd -P "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
APIO_STARTED_XVFB=""      # PIDs of our Xvfb servers
APIO_STARTED_KEEPERS=""   # PIDs of our desktop keepers
APIO_STARTED_PREFIXES=""  # architectures whose wineserver we started (our own prefixes)
APIO_FG_PID=""            # a long command run by run_waiting, so that a signal can end it

apio_log() { echo "[$(date +%H:%M:%S)] $*" >&2; }
apio_die() { echo "error: $*" >&2; exit 1; }

apio_preset() {
  case $1 in
    win32) echo mingw-i686 ;;
    win64) echo mingw-x86_64 ;;
    *) apio_die "unknown architecture '$1' (win32 or win64)" ;;
  esac
}
apio_prefix() { echo "$APIO_ROOT/build/wine/$1"; }
apio_bin() { echo "$APIO_ROOT/build/$(apio_preset "$1")/bin"; }
apio_loader() {
  # The 64-bit loader for a win64 prefix: /usr/bin/wine tries the 32-bit one first.
  case $1 in win32) echo wine ;; win64) echo /usr/lib/wine/wine64 ;; esac
}

# Runs a command with the Wine settings of prefix <arch>: apio_wine <arch> command [args...]
apio_wine() {
  local arch=$1 display_var="APIO_DISPLAY_$1"
  shift
  env WINEPREFIX="$(apio_prefix "$arch")" WINEARCH="$arch" WINEDEBUG=-all \
    WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY="${!display_var:-}" "$@"
}

# Waits until a process that is not necessarily our child has ended: apio_wait_gone <pid> <tenths>
apio_wait_gone() {
  local pid=$1 n=$2
  while [ "$n" -gt 0 ] && kill -0 "$pid" 2>/dev/null; do
    sleep 0.1
    n=$((n - 1))
  done
  ! kill -0 "$pid" 2>/dev/null
}

# Runs a long command in the background and waits for it, so that INT/TERM reach our trap at
# once rather than after the command; stop_all ends it. Returns the command's exit status.
run_waiting() {
  "$@" &
  APIO_FG_PID=$!
  local rc=0
  wait "$APIO_FG_PID" || rc=$?
  APIO_FG_PID=""
  return "$rc"
}

install_deps() {
  local pkgs="" need_i386=0
  have() { command -v "$1" >/dev/null 2>&1; }
  have i686-w64-mingw32-g++-posix || pkgs="$pkgs g++-mingw-w64-i686-posix"
  have x86_64-w64-mingw32-g++-posix || pkgs="$pkgs g++-mingw-w64-x86-64-posix"
  have cmake || pkgs="$pkgs cmake"
  have ninja || pkgs="$pkgs ninja-build"
  have wine || pkgs="$pkgs wine"
  [ -x /usr/lib/wine/wine ] || { pkgs="$pkgs wine32:i386"; need_i386=1; }
  [ -x /usr/lib/wine/wine64 ] || pkgs="$pkgs wine64"
  have Xvfb || pkgs="$pkgs xvfb"
  have xauth || pkgs="$pkgs xauth"
  have xdotool || pkgs="$pkgs xdotool"
  have import || pkgs="$pkgs imagemagick"
  have flock || pkgs="$pkgs util-linux"
  # The Clang presets (compiler and linker) and the format check.
  have clang++ || pkgs="$pkgs clang"
  have ld.lld || pkgs="$pkgs lld"
  have clang-format-14 || pkgs="$pkgs clang-format-14"
  have clang-tidy-14 || pkgs="$pkgs clang-tidy-14"
  have cppcheck || pkgs="$pkgs cppcheck"
  # Debian's own python3 for the end-to-end driver (standard library only).
  [ -x /usr/bin/python3 ] || pkgs="$pkgs python3"
  [ -f /usr/src/googletest/CMakeLists.txt ] || pkgs="$pkgs googletest"
  unset -f have
  [ -n "$pkgs" ] || return 0
  # shellcheck disable=SC2086
  apio_apt_install "$need_i386" $pkgs
}

# Installs Debian packages: apio_apt_install <add i386: 0|1> package...
apio_apt_install() {
  local need_i386=$1
  shift
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null 2>&1 || apio_die "missing packages: $* (run as root or install sudo)"
    sudo="sudo -n"
  fi
  apio_log "installing: $*"
  if [ "$need_i386" -eq 1 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
  fi
  $sudo env DEBIAN_FRONTEND=noninteractive timeout 900 apt-get update -q </dev/null
  $sudo env DEBIAN_FRONTEND=noninteractive timeout 1800 apt-get install -y -q "$@" </dev/null
}

lock_checkout() {
  mkdir -p "$APIO_ROOT/build"
  exec 9>"$APIO_ROOT/build/.wine-env.lock"
  if ! flock -w 900 9; then
    apio_die "another scripts/test or scripts/demo in this checkout held its lock for 15 minutes"
  fi
}

configure_build() {
  local preset=$1
  shift
  local bdir="$APIO_ROOT/build/$preset"
  # Configure once; afterwards the build re-runs CMake by itself when a CMakeLists changes.
  # Cache settings in APIO_CONFIGURE_ARGS (e.g. -DAPIO_WERROR=ON) are applied on every call, so
  # that an existing build gets them too (a second configure takes about a second).
  local args=${APIO_CONFIGURE_ARGS:-}
  if [ ! -f "$bdir/build.ninja" ] || [ -n "$args" ]; then
    # shellcheck disable=SC2086
    (cd "$APIO_ROOT" && cmake --preset "$preset" $args) || return 1
  fi
  local targets=()
  [ $# -eq 0 ] || targets=(--target "$@")
  (cd "$APIO_ROOT" && cmake --build --preset "$preset" --parallel "$(nproc)" "${targets[@]}")
}

# Registry settings of our prefixes; bump APIO_PREFIX_SETTINGS when they change, so that
# existing prefixes get them on the next run.
APIO_PREFIX_SETTINGS=2
apio_prefix_settings() {
  local arch=$1 loader
  loader=$(apio_loader "$arch")
  # Fixed virtual desktop: a 1024x768 screen everywhere, frames and menus drawn by Wine.
  apio_wine "$arch" timeout 60 "$loader" reg add 'HKCU\Software\Wine\Explorer' \
    /v Desktop /t REG_SZ /d Default /f &&
    apio_wine "$arch" timeout 60 "$loader" reg add 'HKCU\Software\Wine\Explorer\Desktops' \
      /v Default /t REG_SZ /d 1024x768 /f &&
    # A crashing program prints a backtrace and ends, instead of waiting in a crash dialog
    # until the test's time-out.
    apio_wine "$arch" timeout 60 "$loader" reg add 'HKCU\Software\Wine\WineDbg' \
      /v ShowCrashDialog /t REG_DWORD /d 0 /f
}

prepare_prefix() {
  local arch=$1 prefix loader log marker
  prefix=$(apio_prefix "$arch")
  loader=$(apio_loader "$arch")
  log="$APIO_ROOT/build/wine/$arch-prefix.log"
  marker="$prefix/.apio-ready"
  # The marker is written last: a prefix without it was interrupted and is made anew.
  if [ -f "$marker" ] && [ "$(cat "$marker")" = "$APIO_PREFIX_SETTINGS" ]; then
    return 0
  fi
  mkdir -p "$(dirname "$prefix")"
  if [ ! -f "$marker" ]; then
    apio_log "creating Wine prefix $prefix"
    rm -rf "$prefix"
    apio_wine "$arch" timeout 300 "$loader" wineboot </dev/null >"$log" 2>&1 9>&- ||
      apio_die "creating $prefix failed, see $log"
  fi
  apio_log "applying settings $APIO_PREFIX_SETTINGS to $prefix"
  apio_prefix_settings "$arch" </dev/null >>"$log" 2>&1 9>&- ||
    apio_die "changing the registry of $prefix failed, see $log"
  # A desktop started earlier keeps its old size; this also writes the registry to disk.
  apio_wine "$arch" timeout 30 wineserver -k >/dev/null 2>&1 || true
  apio_wine "$arch" timeout 30 wineserver -w >/dev/null 2>&1 || true
  grep -q '^"Default"="1024x768"' "$prefix/user.reg" ||
    apio_die "the virtual desktop setting did not reach $prefix/user.reg"
  echo "$APIO_PREFIX_SETTINGS" >"$marker"
}

start_display() {
  local arch=$1 n pid i log
  log="$APIO_ROOT/build/wine/$arch-xvfb.log"
  mkdir -p "$(dirname "$log")"
  for n in $(seq 90 189); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp </dev/null >"$log" 2>&1 9>&- &
    pid=$!
    APIO_STARTED_XVFB="$APIO_STARTED_XVFB $pid"
    # Up to 10 s until it answers; if it exits, another server took the number meanwhile.
    for i in $(seq 100); do
      kill -0 "$pid" 2>/dev/null || break
      if [ "$(tr -d ' \n' 2>/dev/null <"/tmp/.X$n-lock")" = "$pid" ] &&
        DISPLAY=":$n" xdotool getdisplaygeometry >/dev/null 2>&1; then
        printf -v "APIO_DISPLAY_$arch" ':%s' "$n"
        export "APIO_DISPLAY_$arch"
        apio_log "Xvfb :$n (pid $pid) for $arch"
        return 0
      fi
      sleep 0.1
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  apio_die "could not start Xvfb (see $log)"
}

start_wine_env() {
  local arch=$1 loader bin pid i display_var="APIO_DISPLAY_$1"
  loader=$(apio_loader "$arch")
  bin=${2:-$(apio_bin "$arch")}
  [ -n "${!display_var:-}" ] || apio_die "start_wine_env $arch: no display (start_display first)"
  [ -f "$bin/DesktopKeeper.exe" ] || apio_die "missing $bin/DesktopKeeper.exe: build first"
  # A server left by an interrupted run of this checkout would keep its old display.
  apio_wine "$arch" timeout 30 wineserver -k >/dev/null 2>&1 || true
  apio_wine "$arch" timeout 30 wineserver -w >/dev/null 2>&1 || true

  APIO_STARTED_PREFIXES="$APIO_STARTED_PREFIXES $arch"
  # All three streams on /dev/null: these processes outlive the command that starts them.
  apio_wine "$arch" wineserver -p </dev/null >/dev/null 2>&1 9>&-
  apio_wine "$arch" timeout 120 "$loader" wineboot </dev/null >/dev/null 2>&1 9>&- ||
    apio_die "wineboot failed in $(apio_prefix "$arch")"
  apio_wine "$arch" "$loader" "$bin/DesktopKeeper.exe" </dev/null >/dev/null 2>&1 9>&- &
  pid=$!
  APIO_STARTED_KEEPERS="$APIO_STARTED_KEEPERS $pid"
  # Up to 30 s until its window exists, that is, the desktop is up.
  for i in $(seq 150); do
    kill -0 "$pid" 2>/dev/null || apio_die "the desktop keeper for $arch exited at once"
    if apio_wine "$arch" timeout 20 "$loader" "$bin/WindowProbe.exe" DesktopKeeper \
      </dev/null >/dev/null 2>&1 9>&-; then
      printf -v "APIO_KEEPER_PID_$arch" '%s' "$pid"
      export "APIO_KEEPER_PID_$arch"
      apio_log "Wine environment for $arch ready (keeper pid $pid)"
      return 0
    fi
    sleep 0.2
  done
  apio_die "the desktop for $arch did not come up within 30 s"
}

stop_all() {
  local pid arch
  # A second signal must not cut the clean-up short.
  trap '' INT TERM HUP
  set +e
  if [ -n "$APIO_FG_PID" ]; then
    kill "$APIO_FG_PID" 2>/dev/null
    apio_wait_gone "$APIO_FG_PID" 50 || kill -9 "$APIO_FG_PID" 2>/dev/null
  fi
  for pid in $APIO_STARTED_KEEPERS; do
    kill "$pid" 2>/dev/null
    apio_wait_gone "$pid" 50 || kill -9 "$pid" 2>/dev/null
  done
  # wineserver -k ends every process of that prefix, and only of that prefix.
  for arch in $APIO_STARTED_PREFIXES; do
    apio_wine "$arch" timeout 30 wineserver -k >/dev/null 2>&1
    apio_wine "$arch" timeout 30 wineserver -w >/dev/null 2>&1
  done
  for pid in $APIO_STARTED_XVFB; do
    kill "$pid" 2>/dev/null
    apio_wait_gone "$pid" 50 || kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  APIO_FG_PID="" APIO_STARTED_KEEPERS="" APIO_STARTED_PREFIXES="" APIO_STARTED_XVFB=""
  set -e
}
