# The hardening a release build has of its own, on top of whatever flags the builder gives (a
# distribution's dpkg-buildflags among them): on Linux the stack protector, stack-clash
# protection, a position-independent executable with read-only relocations bound at start,
# fortified libc calls in the optimized builds and, on arm64, branch protection; on Windows the
# stack protector (MinGW-w64's libssp, linked statically) and address-space randomization with
# its relocations, no-execute data and, on 64 bits, high-entropy addresses.
# tests/install/check-hardening checks the binaries themselves for each of these.
option(VORSILAN_HARDENING "Build with the compiler's and the linker's hardening" ON)
if(NOT VORSILAN_HARDENING)
    return()
endif()
include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)

# Functions with arrays or addresses taken of their locals check a canary before they return. At
# link time the flag brings in libssp where the C library has no stack protector of its own.
add_compile_options(-fstack-protector-strong)
add_link_options(-fstack-protector-strong)

if(WIN32)
    # binutils sets these by default since 2.36; said here, so that an older linker sets them too.
    add_link_options(LINKER:--dynamicbase LINKER:--nxcompat)
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
        add_link_options(LINKER:--high-entropy-va)
    endif()
    return()
endif()

# Large stack frames are probed page by page, so that no allocation jumps over the guard page.
check_cxx_compiler_flag(-fstack-clash-protection VORSILAN_HAS_STACK_CLASH_PROTECTION)
if(VORSILAN_HAS_STACK_CLASH_PROTECTION)
    add_compile_options(-fstack-clash-protection)
endif()

# On arm64, indirect branches land only on marked targets (BTI) and return addresses are signed
# (PAC). Only arm64 has this protection, so only there does the hardening check ask for it.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
    check_cxx_compiler_flag(-mbranch-protection=standard VORSILAN_HAS_BRANCH_PROTECTION)
    if(VORSILAN_HAS_BRANCH_PROTECTION)
        add_compile_options(-mbranch-protection=standard)
    endif()
endif()

# A position-independent executable, so that the system loads it at a random address.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()
add_link_options(LINKER:-z,relro LINKER:-z,now)

# Fortified libc calls need optimization, so only the optimized configurations get them. A value
# the builder's flags set or unset, or one the compiler sets by itself when it optimizes, is left
# alone: a second definition would clash with it. The sanitizers check those calls themselves.
if(NOT VORSILAN_SANITIZE AND NOT CMAKE_CXX_FLAGS MATCHES "_FORTIFY_SOURCE")
    set(CMAKE_REQUIRED_FLAGS -O2)
    check_cxx_source_compiles("#include <cstdio>
#ifndef _FORTIFY_SOURCE
#error not fortified
#endif
int main() { return 0; }" VORSILAN_COMPILER_FORTIFIES)
    unset(CMAKE_REQUIRED_FLAGS)
    if(NOT VORSILAN_COMPILER_FORTIFIES)
        add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
    endif()
endif()
