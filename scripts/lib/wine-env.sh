# shellcheck shell=bash disable=SC2034
# The scripts' shared facts and steps (bash; source it, then call the functions):
#
#   APIO_PRESET_TABLE       every preset and the Wine architecture of its programs
#   APIO_PRIMARY            the primary preset, the first of the table (the README's pictures)
#   apio_arch <preset>      win32 or win64
#   APIO_DPI_VARIANTS       the prefixes each architecture has besides its own at 96 DPI:
#                           <arch>-dpi144 is build/wine/<arch>-dpi144, set to 144 DPI (LogPixels)
#   apio_prefix_arch <prefix>   the architecture of a prefix (win32-dpi144: win32); fails for an
#                           unknown prefix name
#   apio_prefix_dpi <prefix>    its DPI (96 for a plain architecture)
#   apio_key <prefix>       the prefix's name as a variable suffix (win32-dpi144: win32_dpi144)
#   apio_wine_env <prefix>  exports the Wine settings of prefix build/wine/<prefix>; sets APIO_LOADER
#
#   Test desktops: the tests of a preset run side by side, each on a desktop of its own, that is a
#   Wine prefix of its own (its own wineserver), an Xvfb and a desktop keeper. A desktop is named
#   <prefix>.<set>-<n> (win32-dpi144.mingw-i686-0), made from the template build/wine/<prefix>.
#   CTest hands them out as resources (apio_desktop_resource) and scripts/wine-run picks the one
#   it was given (apio_desktop_of).
#   apio_desktop_resource <prefix>  its CTest resource type: desktop, or desktop_dpi144
#   apio_desktop_of <prefix>    the desktop a test runs on: <prefix>.$APIO_DESKTOP_SET-<id> for the
#                           id CTest gave it; the prefix itself when APIO_DESKTOP_SET is unset
#   make_desktop_prefix <desktop>   makes build/wine/<desktop> anew from its template
#   start_desktops <set> <bin> <prefix>=<count>...  makes and starts that many desktops of each
#                           prefix, and writes their CTest resource file, build/wine/<set>.json
#   APIO_WINE_RUN           the one launcher of Windows programs (scripts/wine-run)
#   lock_checkout           one run per checkout at a time (they share the prefixes)
#   configure_build <preset> [-DNAME=VALUE...] [target...]
#                           configures when new or when a -D value differs from the cache, builds
#   end_prefix <prefix>     ends every process of that prefix, and only of it (wineserver -k)
#   start_display <prefix>  starts an Xvfb of our own; sets APIO_DISPLAY_<key>
#   start_wine_env <prefix> <bin>   wineserver, wineboot and bin/DesktopKeeper.exe, detached from
#                           every stream; sets APIO_KEEPER_PID_<key>
#   run_waiting command...  runs a long command so that a signal ends it at once
#   stop_all                ends all of the above that this script started (by PID, own prefix)
#
# Each prefix gets its own display, so that a screenshot shows that prefix's desktop only.
# Use as:  trap stop_all EXIT; trap 'exit 130' INT; trap 'exit 143' TERM; trap 'exit 129' HUP

APIO_ROOT=$(cd -P "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
APIO_WINE_RUN=$APIO_ROOT/scripts/wine-run
APIO_PRESET_TABLE="mingw-i686=win32 mingw-x86_64=win64 clang-i686=win32 clang-x86_64=win64"
APIO_PRIMARY=${APIO_PRESET_TABLE%%=*}
APIO_DPI_VARIANTS="dpi144"
APIO_STARTED_XVFB=""     # PIDs of our Xvfb servers
APIO_STARTED_KEEPERS=""  # PIDs of our desktop keepers
APIO_STARTED_ARCHS=""    # architectures whose wineserver we started (our own prefixes)
APIO_FG_PID=""           # the command run_waiting runs

apio_log() { echo "[$(date +%H:%M:%S)] $*" >&2; }
apio_die() {
  echo "error: $*" >&2
  exit 1
}

apio_arch() {
  local entry
  for entry in $APIO_PRESET_TABLE; do
    [ "${entry%=*}" != "$1" ] || { echo "${entry#*=}" && return 0; }
  done
  apio_die "unknown preset '$1' (known: ${APIO_PRESET_TABLE//=win??/})"
}

apio_prefix_arch() {
  local base=${1%%.*}
  case $base in
    win32 | win64) echo "$base" ;;
    win32-dpi144 | win64-dpi144) echo "${base%%-*}" ;;
    *) apio_die "unknown prefix '$1' (win32, win64, or either with -dpi144)" ;;
  esac
}

apio_prefix_dpi() {
  local base=${1%%.*}
  case $base in
    *-dpi*) echo "${base##*-dpi}" ;;
    *) echo 96 ;;
  esac
}

apio_key() {
  local key=${1//-/_}
  echo "${key//./_}"
}

apio_desktop_resource() {
  local dpi
  dpi=$(apio_prefix_dpi "$1")
  [ "$dpi" = 96 ] && echo desktop || echo "desktop_dpi$dpi"
}

# CTest names a test's resources in CTEST_RESOURCE_GROUP_<i> (the types) and
# CTEST_RESOURCE_GROUP_<i>_<TYPE> ("id:<id>,slots:1").
apio_desktop_of() {
  [ -n "${APIO_DESKTOP_SET:-}" ] || { echo "$1" && return 0; }
  local type i var value
  type=$(apio_desktop_resource "$1")
  for ((i = 0; i < ${CTEST_RESOURCE_GROUP_COUNT:-0}; i++)); do
    var=CTEST_RESOURCE_GROUP_${i}_${type^^}
    value=${!var:-}
    if [[ $value =~ ^id:([0-9]+), ]]; then
      echo "${1%%.*}.$APIO_DESKTOP_SET-${BASH_REMATCH[1]}"
      return 0
    fi
  done
  return 1
}

apio_wine_env() {
  local display_var arch
  arch=$(apio_prefix_arch "$1")
  display_var="APIO_DISPLAY_$(apio_key "$1")"
  case $arch in
    win32) APIO_LOADER=wine ;;
    # /usr/bin/wine would start the 32-bit loader, which then hands a 64-bit program over to the
    # 64-bit one: starting that directly is about 80 ms faster per program.
    win64) APIO_LOADER=/usr/lib/wine/wine64 ;;
    *) apio_die "unknown architecture '$1' (win32 or win64)" ;;
  esac
  export WINEPREFIX="$APIO_ROOT/build/wine/$1" WINEARCH="$arch" WINEDEBUG="${APIO_WINEDEBUG:--all}"
  export WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY="${!display_var:-}"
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

# Runs a long command in the background, in a process group of its own, and waits for it, so
# that INT/TERM reach our trap at once rather than after the command; stop_all ends it and all
# that it started (clang-tidy's parallel runs, say). Returns the command's exit status.
run_waiting() {
  setsid "$@" &
  APIO_FG_PID=$!
  local rc=0
  wait "$APIO_FG_PID" || rc=$?
  APIO_FG_PID=""
  return "$rc"
}

lock_checkout() {
  mkdir -p "$APIO_ROOT/build"
  exec 9>"$APIO_ROOT/build/.wine-env.lock"
  flock -w 900 9 || apio_die "another run in this checkout held its lock for 15 minutes"
}

configure_build() {
  local preset=$1 cache="$APIO_ROOT/build/$1/CMakeCache.txt" arg name defs=() targets=() stale=0
  shift
  for arg; do
    case $arg in
      -D*) defs+=("$arg") ;;
      *) targets+=(--target "$arg") ;;
    esac
  done
  [ -f "$APIO_ROOT/build/$preset/build.ninja" ] || stale=1
  # -DNAME=VALUE or -DNAME:TYPE=VALUE; the cache holds NAME:TYPE=VALUE.
  for arg in "${defs[@]}"; do
    name=${arg#-D}
    name=${name%%=*}
    name=${name%%:*}
    [ "$(sed -n "s/^$name:[A-Z]*=//p" "$cache" 2>/dev/null)" = "${arg#*=}" ] || stale=1
  done
  # Otherwise the build re-runs CMake by itself when a CMakeLists changes.
  if [ "$stale" = 1 ]; then
    (cd "$APIO_ROOT" && cmake --preset "$preset" "${defs[@]}") || return 1
  fi
  (cd "$APIO_ROOT" && cmake --build --preset "$preset" --parallel "$(nproc)" "${targets[@]}")
}

end_prefix() {
  timeout 30 "$APIO_WINE_RUN" --setup "$1" wineserver -k </dev/null >/dev/null 2>&1 9>&-
  timeout 30 "$APIO_WINE_RUN" --setup "$1" wineserver -w </dev/null >/dev/null 2>&1 9>&-
}

start_display() {
  local arch log="$APIO_ROOT/build/wine/$1-xvfb.log" fd pid n=""
  arch=$(apio_key "$1")
  mkdir -p "$(dirname "$log")"
  # Xvfb picks a free display itself and writes its number once it accepts connections.
  exec {fd}< <(exec Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp </dev/null 2>"$log" 9>&-)
  pid=$!
  APIO_STARTED_XVFB="$APIO_STARTED_XVFB $pid"
  read -r -t 10 n <&"$fd" || true
  exec {fd}<&-
  [[ $n =~ ^[0-9]+$ ]] || apio_die "Xvfb named no display within 10 s (see $log)"
  printf -v "APIO_DISPLAY_$arch" ':%s' "$n"
  export "APIO_DISPLAY_$arch"
  apio_log "Xvfb :$n (pid $pid) for $1"
}

start_wine_env() {
  local arch=$1 bin=$2 pid i key display_var
  key=$(apio_key "$1")
  display_var="APIO_DISPLAY_$key"
  [ -n "${!display_var:-}" ] || apio_die "start_wine_env $arch: no display (start_display first)"
  [ -f "$bin/DesktopKeeper.exe" ] || apio_die "missing $bin/DesktopKeeper.exe: build first"
  # A server left by an interrupted run of this checkout would keep its old display.
  end_prefix "$arch" || true

  APIO_STARTED_ARCHS="$APIO_STARTED_ARCHS $arch"
  # All three streams on /dev/null: these processes outlive the command that starts them.
  "$APIO_WINE_RUN" --setup "$arch" wineserver -p </dev/null >/dev/null 2>&1 9>&-
  timeout 120 "$APIO_WINE_RUN" --setup "$arch" wineboot </dev/null >/dev/null 2>&1 9>&- ||
    apio_die "wineboot failed in build/wine/$arch"
  "$APIO_WINE_RUN" --setup "$arch" "$bin/DesktopKeeper.exe" </dev/null >/dev/null 2>&1 9>&- &
  pid=$!
  APIO_STARTED_KEEPERS="$APIO_STARTED_KEEPERS $pid"
  # Up to 30 s until its window exists, that is, the desktop is up.
  for i in $(seq 150); do
    kill -0 "$pid" 2>/dev/null || apio_die "the desktop keeper for $arch exited at once"
    if timeout 20 "$APIO_WINE_RUN" --setup "$arch" "$bin/WindowProbe.exe" DesktopKeeper \
      </dev/null >/dev/null 2>&1 9>&-; then
      printf -v "APIO_KEEPER_PID_$key" '%s' "$pid"
      export "APIO_KEEPER_PID_$key"
      apio_log "Wine environment for $arch ready (keeper pid $pid, try $i)"
      return 0
    fi
    sleep 0.2
  done
  apio_die "the desktop for $arch did not come up within 30 s"
}

make_desktop_prefix() {
  local src="$APIO_ROOT/build/wine/${1%%.*}" dst="$APIO_ROOT/build/wine/$1" d
  [ -f "$src/.apio-ready" ] || apio_die "no prepared Wine prefix at $src: run scripts/setup"
  # A server left by an interrupted run would keep the old prefix's files.
  [ ! -d "$dst" ] || end_prefix "$1" || true
  rm -rf "$dst"
  mkdir -p "$dst"
  # The system folders hold most of a prefix (0.6 GB for win32, 1.3 GB for win64), and Wine only
  # reads them: hard links. The rest, the registry and the users' folders, is copied.
  tar -C "$src" --exclude=./drive_c/windows/system32 --exclude=./drive_c/windows/syswow64 -cf - . |
    tar -C "$dst" -xf - || apio_die "copying $src to $dst failed"
  for d in drive_c/windows/system32 drive_c/windows/syswow64; do
    [ ! -d "$src/$d" ] || cp -al "$src/$d" "$dst/$d" || apio_die "linking $src/$d failed"
  done
}

start_desktops() {
  local set=$1 bin=$2 entry prefix count n desktop json="$APIO_ROOT/build/wine/$1.json" types=()
  shift 2
  for entry; do
    prefix=${entry%=*}
    count=${entry#*=}
    local ids=()
    for ((n = 0; n < count; n++)); do
      desktop=$prefix.$set-$n
      make_desktop_prefix "$desktop"
      start_display "$desktop"
      start_wine_env "$desktop" "$bin"
      ids+=("{\"id\": \"$n\", \"slots\": 1}")
    done
    types+=("\"$(apio_desktop_resource "$prefix")\": [$(IFS=, && echo "${ids[*]}")]")
  done
  echo "{\"version\": {\"major\": 1, \"minor\": 0}, \"local\": [{$(IFS=, && echo "${types[*]}")}]}" \
    >"$json"
}

stop_all() {
  local pid arch
  # A second signal must not cut the clean-up short.
  trap '' INT TERM HUP
  set +e
  [ -z "$APIO_FG_PID" ] || kill -- "-$APIO_FG_PID" 2>/dev/null
  for pid in $APIO_FG_PID $APIO_STARTED_KEEPERS; do
    kill "$pid" 2>/dev/null
    apio_wait_gone "$pid" 50 || kill -9 "$pid" 2>/dev/null
  done
  [ -z "$APIO_FG_PID" ] || kill -9 -- "-$APIO_FG_PID" 2>/dev/null
  for arch in $APIO_STARTED_ARCHS; do
    end_prefix "$arch"
  done
  for pid in $APIO_STARTED_XVFB; do
    kill "$pid" 2>/dev/null
    apio_wait_gone "$pid" 50 || kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  APIO_FG_PID="" APIO_STARTED_KEEPERS="" APIO_STARTED_ARCHS="" APIO_STARTED_XVFB=""
  set -e
}
