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
#   scripts/bootstrap.sh plain   install what is missing, build the drawing's, the DXF reader's
#                                and the point files' tests with the plain paths only
#                                (BROLVEX_PLAIN_PATHS: no SSE2, AVX2, AVX-512 or FMA path) into
#                                build-plain/, and run those that compare them with the pixels,
#                                records and digits the paths must give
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
# Each phase says how long it took ("== packages took 3 s"). Every mode but
# run and bench builds with line tables only for debug information
# (BROLVEX_DEBUG_INFO=lines: a sanitizer's or a failing test's stack still
# names files and lines); the test mode also with precompiled headers
# (BROLVEX_PCH), each library's and test program's sources compiled as one
# (BROLVEX_UNITY; BROLVEX_UNITY=OFF in the environment compiles each on its
# own), the test programs' own sources at -O1, and without the benchmarks;
# BROLVEX_WERROR=ON in the environment makes any warning of the program's own
# sources fail its build.
set -euo pipefail
mode=${1:-run}
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BROLVEX_BUILD_DIR:-$here/build}

phase_start=$SECONDS
# phase_done <name>: says how long the phase just ended took.
phase_done() {
  echo "== $1 took $((SECONDS - phase_start)) s"
  phase_start=$SECONDS
}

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
packages+=(mold)   # links in a fraction of the system linker's time; the build falls back without it
# The tests run the number readers under a decimal-comma locale as well.
case "$mode" in
  test|asan|plain) packages+=(locales) ;;
  fuzz) packages+=(clang libclang-rt-14-dev) ;;  # the run-time holds libFuzzer and the sanitizers
  fuzz-tests) packages+=(clang libclang-rt-14-dev locales) ;;
esac
# The layout check shows the forms on a virtual X display under a window manager.
[ "$mode" = test ] && packages+=(xvfb xauth openbox)
# The install check validates the desktop entry.
[ "$mode" = test ] && packages+=(desktop-file-utils)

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

# The number readers are tested under a decimal-comma locale, the forms'
# layout under the Japanese one.
locales=()
case "$mode" in
  test) locales=(de_DE ja_JP) ;;
  asan|fuzz-tests|plain) locales=(de_DE) ;;
esac
for l in "${locales[@]}"; do
  if ! locale -a 2>/dev/null | grep -i "^$l\.utf-\?8\$" >/dev/null; then
    echo "Generating the locale $l.UTF-8"
    $sudo localedef -i "$l" -f UTF-8 "$l.UTF-8"
  fi
done
phase_done packages

jobs=$(nproc)
case "$mode" in
  asan)
    build=${BROLVEX_BUILD_DIR:-$here/build-asan}
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
          -DBROLVEX_DEBUG_INFO=lines -DBROLVEX_SANITIZE=ON -DBROLVEX_BENCH=OFF >/dev/null
    ;;
  odr)
    build=${BROLVEX_BUILD_DIR:-$here/build-odr}
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
          -DBROLVEX_DEBUG_INFO=lines -DBROLVEX_ODR_CHECK=ON -DBROLVEX_TESTS=OFF -DBROLVEX_BENCH=OFF >/dev/null
    ;;
  fuzz|fuzz-tests)
    build=${BROLVEX_BUILD_DIR:-$here/build-fuzz}
    tests=OFF
    [ "$mode" = fuzz-tests ] && tests=ON
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
          -DBROLVEX_DEBUG_INFO=lines -DCMAKE_CXX_COMPILER=clang++ -DBROLVEX_FUZZ=ON -DBROLVEX_TESTS=$tests \
          -DBROLVEX_BENCH=OFF >/dev/null
    ;;
  test)
    # Line tables are enough for a failing test's backtrace and build much
    # faster than full debug information, and the headers nearly every source
    # includes are compiled once (ccache keeps what uses them only when it
    # may overlook their time stamps); the program's code is the same as the
    # run mode's, the test programs' own sources are optimised less. Each
    # library and test program compiles its sources as one translation unit
    # (a unity build), which parses their headers once: the build takes
    # half the processor time. The benchmarks are built by the bench mode.
    export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros}
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
          -DBROLVEX_DEBUG_INFO=lines -DBROLVEX_PCH=ON -DBROLVEX_TESTS_OPTIMIZE=-O1 -DBROLVEX_BENCH=OFF \
          -DBROLVEX_UNITY="${BROLVEX_UNITY:-ON}" -DBROLVEX_WERROR="${BROLVEX_WERROR:-OFF}" >/dev/null
    ;;
  plain)
    build=${BROLVEX_BUILD_DIR:-$here/build-plain}
    export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros}
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
          -DBROLVEX_DEBUG_INFO=lines -DBROLVEX_PCH=ON -DBROLVEX_TESTS_OPTIMIZE=-O1 -DBROLVEX_BENCH=OFF \
          -DBROLVEX_PLAIN_PATHS=ON -DBROLVEX_WERROR="${BROLVEX_WERROR:-OFF}" >/dev/null
    ;;
  bench)
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBROLVEX_BENCH=ON >/dev/null
    ;;
  *)
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    ;;
esac
phase_done configure
# Starting the program builds the program and its program-folder files only;
# the name check links the program itself, which holds every library.
targets=()
[ "$mode" = run ] && targets=(--target brolvexpc brolvex_resources)
[ "$mode" = odr ] && targets=(--target brolvexpc)
# The programs of the tests that compare the paths' results.
[ "$mode" = plain ] && targets=(--target test_plan test_cadio test_core)
# The test programs only (with the program-folder files), not the link checks.
if [ "$mode" = fuzz-tests ]; then
  shift
  subsystems=("$@")
  [ ${#subsystems[@]} -eq 0 ] && subsystems=(platform core geodesy obsfiles books traverse route sections area
                                             exchange plot cadio terrain)
  programs=$(cmake --build "$build" --target help)
  [ "${subsystems[*]}" = all ] && subsystems=($(sed -n 's/^test_\([a-z]*\):.*/\1/p' <<< "$programs"))
  # A subsystem's programs: test_<name> and those of its folders, test_<name>_<part>.
  targets=(--target brolvex_resources)
  for sub in "${subsystems[@]}"; do
    targets+=($(sed -n "s/^\(test_${sub}\(_[a-z]*\)\{0,1\}\):.*/\1/p" <<< "$programs"))
  done
fi
if ! cmake --build "$build" -j "$jobs" "${targets[@]}"; then
  if [ "$mode" = test ] && [ "${BROLVEX_UNITY:-ON}" = ON ]; then
    echo "The build failed. Where a source says \"redefinition of\" or \"ambiguous\" of a name in an unnamed" \
         "namespace, another source of its library defines that name too: list it in cmake/Unity.cmake," \
         "or build each source on its own with BROLVEX_UNITY=OFF $0 test." >&2
  fi
  exit 1
fi
phase_done build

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
    # The checks of the whole build (labelled whole_build: the install, the
    # layout check) need the program and programs the fuzz build leaves out.
    only=()
    [ "$mode" = fuzz-tests ] && only=(-E '_NOT_BUILT$|^Log_Append\.ForkedChildAppendsWhileTheParentsWriterRuns$' -LE whole_build)
    # Most tests of the test mode wait (for a simulated instrument, a peer
    # copy, the virtual display) more than they compute: twice as many at
    # once as there are processors keep the processors busy. The sanitized
    # builds' tests compute, one to a processor.
    test_jobs=$jobs
    [ "$mode" = test ] && test_jobs=$((jobs * 2))
    rc=0
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$test_jobs" "${only[@]}" || rc=$?
    phase_done tests
    # A failed test's output is printed as it ends, among hundreds of other
    # lines: its last lines again at the end, where a log's tail shows them.
    if [ "$rc" -ne 0 ] && [ -s Testing/Temporary/LastTestsFailed.log ]; then
      while IFS= read -r failed; do
        name=${failed#*:}
        echo "== the end of what the failed test $name printed:"
        awk -v want="$name" '
          index($0, " Test: ") && substr($0, index($0, " Test: ") + 7) == want { inside = 1; n = 0; next }
          inside && /^<end of output>$/ { inside = 0; for (i = (n > 60 ? n - 60 : 0); i < n; i++) print lines[i]; exit }
          inside { lines[n++] = $0 }' Testing/Temporary/LastTest.log
      done < Testing/Temporary/LastTestsFailed.log
    fi
    exit "$rc"
    ;;
  plain)
    # The pixels of every way of drawing, the DXF reader's records and the
    # point files' digits, on the plain paths.
    rc=0
    for run in "test_plan PlanRaster.*" "test_cadio DxfEntities.*:DxfBackgroundDrawing.*" \
               "test_core SiteFilesFormat.*:Numbers.*"; do
      set -- $run
      export QT_QPA_PLATFORM=offscreen
      # A filter that no longer names a test fails, rather than passing empty.
      if [ "$("$build/tests/$1" --gtest_filter="$2" --gtest_list_tests | grep -c '^  ')" -eq 0 ]; then
        echo "== $1: no test named by $2"
        rc=1
        continue
      fi
      "$build/tests/$1" --gtest_filter="$2" --gtest_brief=1 || rc=1
    done
    phase_done tests
    exit "$rc"
    ;;
  odr)
    echo "No name is defined twice with different meanings."
    ;;
  bench)
    # The programs only, not the folders of their generated sources.
    for b in "$build"/bench/bench_*; do [ -f "$b" ] && [ -x "$b" ] && "$b"; done
    phase_done benchmarks
    ;;
  fuzz)
    exec "$here/fuzz/run.sh" "$build" "${2:-60}"
    ;;
  *)
    echo "usage: $0 run|test|bench|asan|odr|plain|fuzz [seconds]|fuzz-tests" >&2; exit 2
    ;;
esac
