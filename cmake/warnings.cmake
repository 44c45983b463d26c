# Warnings on, floating point reproducible (no fused multiply-add, no excess precision), and the
# sanitizers when asked for.
add_library(loupe_options INTERFACE)
target_compile_options(loupe_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion
  -ffp-contract=off -fno-fast-math)
# Continuous integration builds with warnings as errors (LOUPE_WERROR=ON), with g++ and clang.
if(LOUPE_WERROR)
  target_compile_options(loupe_options INTERFACE -Werror)
endif()
# g++ 12 at -O3 warns of overlapping copies inside libstdc++'s own string concatenation
# ("text" + std::string), where there are none (GCC bug 105329, fixed in g++ 13).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(loupe_options INTERFACE -Wno-restrict)
endif()
if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|i.86")
  target_compile_options(loupe_options INTERFACE -msse2 -mfpmath=sse)
endif()
if(LOUPE_SANITIZE)
  target_compile_options(loupe_options INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(loupe_options INTERFACE -fsanitize=address,undefined)
endif()
# The window, the recorders and the host's signal handling run threads of their own; their tests
# run under ThreadSanitizer too (tools/thread_sanitizer.supp names what it must not report).
if(LOUPE_SANITIZE_THREAD)
  if(LOUPE_SANITIZE)
    message(FATAL_ERROR "ThreadSanitizer cannot be combined with AddressSanitizer")
  endif()
  target_compile_options(loupe_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(loupe_options INTERFACE -fsanitize=thread)
endif()

# Adds a subsystem library from every .cpp file of its folder and of the folders inside it.
function(loupe_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    # A subsystem with headers only so far.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE loupe_options ${ARG_DEPENDS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC loupe_options ${ARG_DEPENDS})
endfunction()
