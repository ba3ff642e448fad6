#!/usr/bin/env bash
# Tarnel's one entry point for a Debian 12 machine.
#   ./tarnel.sh run [args...]   install what is missing, build, start the application
#   ./tarnel.sh test [ctest args...]  install what is missing, build, run the whole test suite
#   ./tarnel.sh build           install what is missing and build
# TARNEL_BUILD_DIR, TARNEL_BUILD_TYPE and TARNEL_JOBS choose the build folder, type and
# parallelism; TARNEL_CMAKE_ARGS (extra CMake arguments) re-runs the configure step with them.
set -euo pipefail

top="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${TARNEL_BUILD_DIR:-$top/build}"
jobs="${TARNEL_JOBS:-$(nproc)}"

log() { printf 'tarnel: %s\n' "$*" >&2; }

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_packages() {
  local wanted missing=()
  wanted=$(sed 's/#.*//; s/[[:space:]]//g; /^$/d' "$top/scripts/debian-packages.txt")
  for pkg in $wanted; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  log "installing ${#missing[@]} missing Debian packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  if ! as_root apt-get install -y --no-install-recommends "${missing[@]}"; then
    as_root apt-get update
    as_root apt-get install -y --no-install-recommends "${missing[@]}"
  fi
}

configure_and_build() {
  local launcher=()
  command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  local extra=()
  [ -n "${TARNEL_CMAKE_ARGS:-}" ] && read -r -a extra <<<"$TARNEL_CMAKE_ARGS"
  if [ ! -f "$build/build.ninja" ] || [ ${#extra[@]} -gt 0 ]; then
    log "configuring in $build"
    cmake -S "$top" -B "$build" -G Ninja \
      -DCMAKE_BUILD_TYPE="${TARNEL_BUILD_TYPE:-Release}" \
      -DPython3_EXECUTABLE=/usr/bin/python3.11 \
      "${launcher[@]}" "${extra[@]}"
  fi
  log "building with $jobs jobs"
  cmake --build "$build" -j "$jobs"
}

cmd="${1:-run}"
[ $# -gt 0 ] && shift
# The machine image may put another python3 first on PATH: everything here uses Debian's.
export PATH="/usr/bin:$PATH"

case "$cmd" in
  build)
    install_packages
    configure_and_build
    ;;
  run)
    install_packages
    configure_and_build
    app="$build/bin/Tarnel"
    if [ -x "$app" ]; then
      exec "$app" "$@"
    else
      log "built; the application program is not part of this build yet"
    fi
    ;;
  test)
    install_packages
    configure_and_build
    cd "$build"
    # Tests that render need an X server: xvfb-run gives one with Mesa's software OpenGL.
    export LIBGL_ALWAYS_SOFTWARE=1
    xvfb-run -a -s "-screen 0 1280x1024x24" \
      ctest --output-on-failure -j "$jobs" --timeout 600 "$@"
    ;;
  *)
    echo "usage: $0 run [args...] | test [ctest args...] | build" >&2
    exit 2
    ;;
esac
