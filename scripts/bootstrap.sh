#!/usr/bin/env bash
# Sets up a Debian 12 machine for BrolvexPC and builds it.
#   scripts/bootstrap.sh run     install what is missing, build, start the program
#   scripts/bootstrap.sh test    install what is missing, build, run every test
#   scripts/bootstrap.sh bench   install what is missing, build, run the benchmarks
#   scripts/bootstrap.sh asan    install what is missing, build with AddressSanitizer and
#                                UndefinedBehaviorSanitizer into build-asan/, run every test
#   scripts/bootstrap.sh odr     install what is missing, build everything with link-time
#                                optimisation into build-odr/, failing on any name defined
#                                twice with different meanings (-Werror=odr)
#   scripts/bootstrap.sh fuzz [seconds]
#                                install clang, build the fuzz targets into build-fuzz/ and
#                                run each for the given seconds (60 unless given)
#   scripts/bootstrap.sh fuzz-tests [subsystem...]
#                                install clang, add the test programs to the fuzz build
#                                (build-fuzz/, whose libraries carry AddressSanitizer and
#                                UndefinedBehaviorSanitizer) and run their tests there: the
#                                libraries are built once for the fuzz targets and the tests.
#                                Without subsystems given, those of the computations and
#                                files (with their forms); "all" also the observation
#                                screen, instruments, plan, set observation and program
set -euo pipefail
mode=${1:-run}
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BROLVEX_BUILD_DIR:-$here/build}

packages=(build-essential cmake ninja-build ccache pkg-config
          qt6-base-dev qt6-serialport-dev qt6-multimedia-dev libgl-dev
          libgtest-dev libgmock-dev libbenchmark-dev sox fonts-noto-cjk
          espeak-ng)   # espeak-ng only speaks the prompts; the build works without it
packages+=(libcgal-dev)   # the terrain model's triangulations (header-only, with GMP and MPFR)
packages+=(gdal-bin)   # ogrinfo reads the KML exports back in the tests
packages+=(libxml2-utils)   # xmllint checks the KML exports are well-formed XML
[ "$mode" = run ] && packages+=(qt6-wayland)
[ "$mode" = bench ] && packages+=(libproj-dev)   # PROJ: only the plane-coordinate benchmark's baseline
# Drawings print their Mincho texts in IPA Mincho; the print tests read the PDFs with poppler.
packages+=(fonts-ipafont-mincho poppler-utils)
packages+=(qt6-translations-l10n)   # Qt's own dialogs in Japanese
packages+=(python3-ezdxf)   # the DXF writer's tests read the written files with ezdxf
# The tests run the number readers under a decimal-comma locale as well.
case "$mode" in
  test|asan) packages+=(locales) ;;
  fuzz) packages+=(clang libclang-rt-14-dev) ;;  # the run-time holds libFuzzer and the sanitizers
  fuzz-tests) packages+=(clang libclang-rt-14-dev locales) ;;
esac

sudo=""
[ "$(id -u)" -ne 0 ] && sudo=sudo

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if { [ "$mode" = test ] || [ "$mode" = asan ] || [ "$mode" = fuzz-tests ]; } && ! locale -a 2>/dev/null | grep -i '^de_DE\.utf-\?8$' >/dev/null; then
  echo "Generating the locale de_DE.UTF-8"
  $sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi

jobs=$(nproc)
case "$mode" in
  asan)
    build=${BROLVEX_BUILD_DIR:-$here/build-asan}
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
          -DBROLVEX_SANITIZE=ON -DBROLVEX_BENCH=OFF >/dev/null
    ;;
  odr)
    build=${BROLVEX_BUILD_DIR:-$here/build-odr}
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
          -DBROLVEX_ODR_CHECK=ON -DBROLVEX_TESTS=OFF -DBROLVEX_BENCH=OFF >/dev/null
    ;;
  fuzz|fuzz-tests)
    build=${BROLVEX_BUILD_DIR:-$here/build-fuzz}
    tests=OFF
    [ "$mode" = fuzz-tests ] && tests=ON
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
          -DCMAKE_CXX_COMPILER=clang++ -DBROLVEX_FUZZ=ON -DBROLVEX_TESTS=$tests -DBROLVEX_BENCH=OFF >/dev/null
    ;;
  *)
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    ;;
esac
# Starting the program builds the program and its program-folder files only;
# the name check links the program itself, which holds every library.
targets=()
[ "$mode" = run ] && targets=(--target brolvexpc brolvex_resources)
[ "$mode" = odr ] && targets=(--target brolvexpc)
# The test programs only (with the program-folder files), not the link checks.
if [ "$mode" = fuzz-tests ]; then
  shift
  subsystems=("$@")
  [ ${#subsystems[@]} -eq 0 ] && subsystems=(platform core geodesy obsfiles books traverse route sections area
                                             exchange plot cadio terrain)
  [ "${subsystems[*]}" = all ] && subsystems=($(cmake --build "$build" --target help | sed -n 's/^test_\([a-z]*\):.*/\1/p'))
  targets=(--target brolvex_resources "${subsystems[@]/#/test_}")
fi
cmake --build "$build" -j "$jobs" "${targets[@]}"

case "$mode" in
  run)
    exec "$build/bin/brolvexpc"
    ;;
  test|asan|fuzz-tests)
    cd "$build"
    # A sanitizer's report ends the test that made it, with its stack.
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    # The fuzz build runs the test programs it built; the others stand as
    # <program>_NOT_BUILT. Clang 14's AddressSanitizer can hang a child
    # forked while another thread allocates (its allocator has no fork
    # handlers), which is what the forked-child test of the log writer does.
    only=()
    [ "$mode" = fuzz-tests ] && only=(-E '_NOT_BUILT$|^Log_Append\.ForkedChildAppendsWhileTheParentsWriterRuns$')
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs" "${only[@]}"
    ;;
  odr)
    echo "No name is defined twice with different meanings."
    ;;
  bench)
    for b in "$build"/bench/bench_*; do [ -x "$b" ] && "$b"; done
    ;;
  fuzz)
    exec "$here/fuzz/run.sh" "$build" "${2:-60}"
    ;;
  *)
    echo "usage: $0 run|test|bench|asan|odr|fuzz [seconds]|fuzz-tests" >&2; exit 2
    ;;
esac
