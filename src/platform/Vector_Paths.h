// Which hand-vectorised paths the build compiles. The SSE2 paths where the
// compiler targets SSE2 (every x86-64 build); the paths for the extensions
// (AVX2, AVX-512, FMA) beside them on x86-64 under GCC or Clang, each taken
// only where the processor has its extension (asked at run time). A build with BROLVEX_PLAIN_PATHS defined (the CMake option
// of that name) compiles neither, so that the plain paths a processor
// without them runs are built and tested on any machine.
#pragma once

#if defined(__SSE2__) && !defined(BROLVEX_PLAIN_PATHS)
#define BROLVEX_SSE2 1
#else
#define BROLVEX_SSE2 0
#endif

#if defined(__x86_64__) && defined(__GNUC__) && !defined(BROLVEX_PLAIN_PATHS)
#define BROLVEX_X86_EXTENSIONS 1
#else
#define BROLVEX_X86_EXTENSIONS 0
#endif
