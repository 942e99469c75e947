#!/usr/bin/env bash
# Sets up a Debian 12 machine for BrolvexPC and builds it.
#   scripts/bootstrap.sh run     install what is missing, build, start the program
#   scripts/bootstrap.sh test    install what is missing, build, run every test
#   scripts/bootstrap.sh bench   install what is missing, build, run the benchmarks
set -euo pipefail
mode=${1:-run}
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BROLVEX_BUILD_DIR:-$here/build}

packages=(build-essential cmake ninja-build ccache pkg-config
          qt6-base-dev qt6-serialport-dev qt6-multimedia-dev libgl-dev
          libgtest-dev libgmock-dev libbenchmark-dev sox fonts-noto-cjk)
[ "$mode" = run ] && packages+=(qt6-wayland)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

jobs=$(nproc)
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$jobs"

case "$mode" in
  run)
    exec "$build/bin/brolvexpc"
    ;;
  test)
    cd "$build"
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs"
    ;;
  bench)
    for b in "$build"/bench/bench_*; do [ -x "$b" ] && "$b"; done
    ;;
  *)
    echo "usage: $0 run|test|bench" >&2; exit 2
    ;;
esac
