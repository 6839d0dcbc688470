# Precompiled headers. Parsing the standard library's headers took about half of the compile time
# of a source, and GoogleTest's another second for each test source: each is parsed once per
# build instead, into a precompiled header that the C++ targets of the build read (REUSE_FROM;
# the targets share the build's compile options, which a precompiled header must match). The
# test programs read one with GoogleTest in it, the rest one with the standard headers only.
# The headers are read before a source's own, as if it included them first; a source still
# includes what it uses. VELLICOR_PCH=OFF builds without them.
#
# GCC 12 does not keep the standard headers' "#pragma GCC diagnostic" in a precompiled header:
# with optimisation it then reports inside them the -Warray-bounds and -Wstringop-* warnings
# that the headers switch off for themselves (false ones: the same source compiles clean
# without the precompiled header). The optimised targets of a build that treats warnings as
# errors (./test's normal build; the sanitizer build's program at -O1) are therefore made
# without precompiled headers; a build that does not (./run's) leaves those three warnings to
# the builds of ./test.
option(VELLICOR_PCH "Precompile the standard and GoogleTest headers" ON)

set(VELLICOR_PCH_STD
    <algorithm> <array> <cerrno> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring>
    <fstream> <functional> <iostream> <map> <memory> <new> <optional> <span> <sstream>
    <string> <string_view> <utility> <vector>)
set(VELLICOR_PCH_TEST ${VELLICOR_PCH_STD} <filesystem> <gtest/gtest.h>)
# The builders of the generated files, and the library langgen links, start at once instead of
# waiting for the precompiled header: the slots' names that langgen writes are included by most
# of the program, whose compiling waits for them.
set(VELLICOR_PCH_NONE vc_foundation langgen fontgen bmpgen)

# Gives every C++ target of the project that has sources of its own (programs, libraries,
# tests, benchmarks, fuzz harnesses) one of the two precompiled headers. Called once the whole
# project has been read.
function(vellicor_precompile_all)
  if(NOT VELLICOR_PCH)
    return()
  endif()
  set(old_gcc OFF)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    set(old_gcc ON)
  endif()
  set(pch_source ${VELLICOR_GENERATED}/pch.cpp)
  file(CONFIGURE OUTPUT ${pch_source} CONTENT "// The precompiled headers' own (empty) source.\n")
  add_library(vc_pch_std OBJECT EXCLUDE_FROM_ALL ${pch_source})
  target_precompile_headers(vc_pch_std PRIVATE ${VELLICOR_PCH_STD})
  if(TARGET GTest::gtest)
    add_library(vc_pch_test OBJECT EXCLUDE_FROM_ALL ${pch_source})
    target_link_libraries(vc_pch_test PRIVATE GTest::gtest)
    target_precompile_headers(vc_pch_test PRIVATE ${VELLICOR_PCH_TEST})
    # Compiled with the options of the tests' folder (the sanitizer build's tests are at -O0).
    get_property(test_options DIRECTORY ${CMAKE_SOURCE_DIR}/tests PROPERTY COMPILE_OPTIONS)
    set_property(TARGET vc_pch_test PROPERTY COMPILE_OPTIONS ${test_options})
  endif()
  vellicor_collect_targets(${CMAKE_SOURCE_DIR} targets)
  foreach(target ${targets} vc_pch_std vc_pch_test)
    if(NOT TARGET ${target})
      continue()
    endif()
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|OBJECT_LIBRARY)$" OR
       target IN_LIST VELLICOR_PCH_NONE)
      continue()
    endif()
    get_target_property(libraries ${target} LINK_LIBRARIES)
    get_target_property(dir ${target} SOURCE_DIR)
    if(target MATCHES "^vc_pch_")
      set(pch "")
    elseif(dir MATCHES "^${CMAKE_SOURCE_DIR}/tests(/|$)")
      # Below tests/ only the test programs, with the tests' options; the helpers there none.
      set(pch "")
      if(TARGET vc_pch_test AND "GTest::gtest" IN_LIST libraries)
        set(pch vc_pch_test)
      endif()
    else()
      set(pch vc_pch_std)
    endif()
    # Optimised: the build type's level or the last -O of the target's own options.
    set(level -O2)
    if(CMAKE_BUILD_TYPE STREQUAL "Debug")
      set(level -O0)
    endif()
    get_target_property(options ${target} COMPILE_OPTIONS)
    foreach(option ${options})
      if(option MATCHES "^-O")
        set(level ${option})
      endif()
    endforeach()
    if(old_gcc AND NOT level STREQUAL "-O0")
      if(VELLICOR_WERROR)
        continue()
      endif()
      target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow
                                               -Wno-stringop-overread)
    endif()
    if(pch)
      target_precompile_headers(${target} REUSE_FROM ${pch})
    endif()
  endforeach()
endfunction()

function(vellicor_collect_targets dir out)
  get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(children DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(child ${children})
    vellicor_collect_targets(${child} more)
    list(APPEND found ${more})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
