# Shared build rules: warnings as errors, sanitizers, and one-line helpers for libraries, tests and benchmarks.

add_library(th_options INTERFACE)
target_compile_options(th_options INTERFACE -Wall -Wextra -Wpedantic -Werror)
# GCC 12 at -O2/-O3 reports std::string concatenation and vector inserts as overlapping or
# overflowing memcpy/memmove (GCC bugs 105329, 106199): false positives in the standard library.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(th_options INTERFACE -Wno-restrict -Wno-stringop-overflow)
endif()
if(TH_DEVELOPMENT_BUILD)
  target_compile_definitions(th_options INTERFACE TH_DEVELOPMENT_BUILD=1)
endif()
# Batched ("unity") builds compile several sources as one; GCC then reads each source's own
# anonymous-namespace types as if they came from a header and warns on every class that uses one.
if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(th_options INTERFACE -Wno-subobject-linkage)
endif()
if(TH_SANITIZE)
  target_compile_options(th_options INTERFACE -fsanitize=${TH_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_link_options(th_options INTERFACE -fsanitize=${TH_SANITIZE})
endif()
# The fuzz build: every library with libFuzzer's coverage, except the files clang 14 cannot
# instrument (C++20 coroutines: "Cannot represent a difference across sections").
if(TH_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TH_FUZZ needs clang (libFuzzer)")
  endif()
  target_compile_options(th_options INTERFACE -fsanitize=fuzzer-no-link
                         -fsanitize-coverage-ignorelist=${CMAKE_SOURCE_DIR}/fuzz/coverage-ignorelist.txt)
endif()

# The layers, lowest first. A layer may use the layers before it and none after it.
set(TH_LAYERS platform kit game app)

# th_layer_root(<layer>): the include root of one layer, <build>/include/<layer>, holding only a link
# named <layer> to the source folder. A library gets its own layer's root and, through what it links,
# the roots below it, so an include that points up the layers is not found and the build fails.
function(th_layer_root layer out)
  set(root "${CMAKE_BINARY_DIR}/include/${layer}")
  set(target "")
  if(IS_SYMLINK "${root}/${layer}")
    file(READ_SYMLINK "${root}/${layer}" target)
  endif()
  if(NOT target STREQUAL "${CMAKE_SOURCE_DIR}/${layer}") # new, or left by a tree that has moved
    file(MAKE_DIRECTORY "${root}")
    file(CREATE_LINK "${CMAKE_SOURCE_DIR}/${layer}" "${root}/${layer}" SYMBOLIC)
  endif()
  set(${out} "${root}" PARENT_SCOPE)
endfunction()

# th_layer_of(<source-dir> <out>): the layer (platform, kit, game, app, tests, bench) a folder is in.
function(th_layer_of dir out)
  file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${dir}")
  string(REGEX MATCH "^[^/]+" top "${rel}")
  set(${out} "${top}" PARENT_SCOPE)
endfunction()

# th_check_layer_links(<who> <layer> <libs>...): a configure error when a target links a library of a
# layer above its own (library names start with their layer: platform_core, kit_storage, ...).
function(th_check_layer_links who layer)
  list(FIND TH_LAYERS "${layer}" own)
  foreach(lib IN LISTS ARGN)
    string(REGEX MATCH "^(platform|kit|game)_" m "${lib}")
    if(NOT m)
      continue()
    endif()
    list(FIND TH_LAYERS "${CMAKE_MATCH_1}" theirs)
    if(theirs GREATER own)
      message(FATAL_ERROR "${who} (${layer}/) links ${lib}: ${layer}/ may not use ${CMAKE_MATCH_1}/")
    endif()
  endforeach()
endfunction()

# th_add_layer(<layer> [<folder>...]): add every library folder of a layer. The folders named here
# come first, in this order, and must exist (a missing one is a configure error naming it); any
# other folder of the layer with a CMakeLists.txt follows in name order, so a new folder needs no
# edit here. Then the layer's one registration entry point is generated (th_add_layer_types).
function(th_add_layer layer)
  set(listed "")
  foreach(f IN LISTS ARGN)
    if(NOT EXISTS "${CMAKE_SOURCE_DIR}/${layer}/${f}/CMakeLists.txt")
      message(FATAL_ERROR "${layer}/${f} is listed in the build but there is no ${layer}/${f}/CMakeLists.txt")
    endif()
    list(APPEND listed "${f}")
  endforeach()
  file(GLOB found LIST_DIRECTORIES false CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${layer}/*/CMakeLists.txt")
  list(SORT found)
  foreach(lst IN LISTS found)
    get_filename_component(dir "${lst}" DIRECTORY)
    get_filename_component(f "${dir}" NAME)
    if(NOT f IN_LIST listed)
      list(APPEND listed "${f}")
    endif()
  endforeach()
  foreach(f IN LISTS listed)
    if(TH_ONLY AND NOT "${layer}/${f}" MATCHES "^(${TH_ONLY})$")
      continue()
    endif()
    add_subdirectory("${CMAKE_SOURCE_DIR}/${layer}/${f}")
  endforeach()
  th_add_layer_types(${layer})
endfunction()

# th_add_layer_types(<layer>): the library <layer>_types with the layer's one entry point,
# Register<Layer>Types() (th::, VelmoraSDKSlim:: or global, as the layer's code), declared in the
# generated header "<layer>/<Layer>Types.h". It calls the registration function of every library
# of the layer that named one (th_add_library ... REGISTER), in the order they were added, and links
# those libraries, so a program that links <layer>_types and calls it has every type of the layer.
function(th_add_layer_types layer)
  get_property(regs GLOBAL PROPERTY TH_${layer}_REGISTRATIONS)
  string(SUBSTRING "${layer}" 0 1 first)
  string(TOUPPER "${first}" first)
  string(SUBSTRING "${layer}" 1 -1 rest)
  set(fn "Register${first}${rest}Types")
  set(ns_platform "th")
  set(ns_kit "VelmoraSDKSlim")
  set(ns_game "")
  set(ns "${ns_${layer}}")
  set(gen "${CMAKE_BINARY_DIR}/generated/${layer}_types")
  set(libs "")
  set(includes "")
  set(calls "")
  foreach(r IN LISTS regs)
    string(REPLACE "|" ";" r "${r}")
    list(GET r 0 lib)
    list(GET r 1 header)
    list(GET r 2 call)
    list(APPEND libs "${lib}")
    string(APPEND includes "#include \"${header}\"\n")
    string(APPEND calls "    ${call}(); // ${lib}\n")
  endforeach()
  if(ns)
    set(open "namespace ${ns} {\n")
    set(close "} // namespace ${ns}\n")
  else()
    set(open "")
    set(close "")
  endif()
  file(CONFIGURE OUTPUT "${gen}/${layer}/${first}${rest}Types.h" CONTENT
       "#pragma once\n// Generated by the build from the libraries of ${layer}/.\n${open}/// Registers the component and asset types of every library of ${layer}/. Idempotent; main thread.\nvoid ${fn}();\n${close}" @ONLY)
  file(CONFIGURE OUTPUT "${gen}/${first}${rest}Types.cpp" CONTENT
       "// Generated by the build from the libraries of ${layer}/.\n#include \"${layer}/${first}${rest}Types.h\"\n\n${includes}\n${open}void ${fn}() {\n${calls}}\n${close}" @ONLY)
  add_library(${layer}_types STATIC "${gen}/${first}${rest}Types.cpp")
  target_include_directories(${layer}_types PUBLIC "${gen}")
  target_link_libraries(${layer}_types PUBLIC th_options ${libs})
endfunction()

# th_add_listed_dirs(GLOB|GLOB_RECURSE <pattern>): add the folder of every CMakeLists.txt matching the
# pattern (tests, benchmarks), in sorted order, with a build folder mirroring the source folder.
function(th_add_listed_dirs mode pattern)
  file(${mode} lists CONFIGURE_DEPENDS "${pattern}")
  list(SORT lists)
  foreach(lst IN LISTS lists)
    get_filename_component(dir "${lst}" DIRECTORY)
    file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${dir}")
    if(TH_ONLY AND NOT rel MATCHES "^(${TH_ONLY})$")
      continue()
    endif()
    add_subdirectory("${dir}" "${CMAKE_BINARY_DIR}/${rel}")
  endforeach()
endfunction()

# th_add_library(<target> [SOURCES ...] [PUBLIC_LIBS ...] [PRIVATE_LIBS ...] [REGISTER <header> <function>])
# A library of the layer its folder is in. Its include root is that layer's (th_layer_root), so
# headers are included as "platform/core/GameObject.h". With no SOURCES it is header-only. REGISTER
# names the function (qualified, e.g. th::RegisterRenderTypes) that registers the library's
# component and asset types, and the header (from the include root) that declares it: the layer's
# entry point then calls it.
function(th_add_library name)
  cmake_parse_arguments(A "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS;REGISTER" ${ARGN})
  th_layer_of("${CMAKE_CURRENT_SOURCE_DIR}" layer)
  if(NOT layer IN_LIST TH_LAYERS)
    message(FATAL_ERROR "${name}: a library lives in one of ${TH_LAYERS}, not in ${layer}/")
  endif()
  th_check_layer_links(${name} ${layer} ${A_PUBLIC_LIBS} ${A_PRIVATE_LIBS})
  th_layer_root(${layer} root)
  if(A_SOURCES)
    add_library(${name} STATIC ${A_SOURCES})
    target_include_directories(${name} PUBLIC "${root}")
    target_link_libraries(${name} PUBLIC th_options ${A_PUBLIC_LIBS} PRIVATE ${A_PRIVATE_LIBS})
  else()
    if(A_PRIVATE_LIBS)
      message(FATAL_ERROR "${name}: a header-only library has no PRIVATE_LIBS")
    endif()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${root}")
    target_link_libraries(${name} INTERFACE th_options ${A_PUBLIC_LIBS})
  endif()
  if(A_REGISTER)
    list(LENGTH A_REGISTER n)
    if(NOT n EQUAL 2)
      message(FATAL_ERROR "${name}: REGISTER takes a header and a function, got '${A_REGISTER}'")
    endif()
    list(GET A_REGISTER 0 header)
    list(GET A_REGISTER 1 call)
    if(NOT EXISTS "${CMAKE_SOURCE_DIR}/${header}")
      message(FATAL_ERROR "${name}: REGISTER names ${header}, which does not exist")
    endif()
    set_property(GLOBAL APPEND PROPERTY TH_${layer}_REGISTRATIONS "${name}|${header}|${call}")
  endif()
endfunction()

# th_add_module(<target> <file> SOURCES ... LIBS ...): a shared library the programs open at its
# first use (platform/core/LoadableModule.h): <build>/lib/tidyhand/<file>, installed to
# <prefix>/lib/tidyhand. It sees its layer's headers and links the third-party libraries named,
# none of our static libraries (their state would be a second copy of the program's); only its one
# C function is exported.
function(th_add_module name file)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  th_layer_of("${CMAKE_CURRENT_SOURCE_DIR}" layer)
  th_layer_root(${layer} root)
  add_library(${name} MODULE ${A_SOURCES})
  target_include_directories(${name} PRIVATE "${root}")
  target_link_libraries(${name} PRIVATE th_options ${A_LIBS})
  set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX "" OUTPUT_NAME "${file}"
    LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/lib/tidyhand"
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  install(TARGETS ${name} LIBRARY DESTINATION lib/tidyhand)
endfunction()

# th_add_test(<target> SOURCES ... LIBS ... [LABELS ...]): a GoogleTest program registered with ctest;
# LABELS threads for a program whose tests start threads.
# A test sees the layers of the libraries it links and, as "tests/support/...", the test tree; a test
# of tests/<layer>/ may not link a library of a layer above it (kit tests run without game/).
function(th_add_test name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}/tests" "${CMAKE_CURRENT_SOURCE_DIR}")
  string(REGEX MATCH "^[^/]+" layer "${rel}")
  if(layer IN_LIST TH_LAYERS)
    th_check_layer_links(${name} ${layer} ${A_LIBS})
  endif()
  th_layer_root(tests root)
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE th_options ${A_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  target_include_directories(${name} PRIVATE "${root}")
  target_compile_definitions(${name} PRIVATE TH_ASSETS_DIR="${TH_ASSETS_DIR}" TH_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                             TH_BINARY_DIR="${CMAKE_BINARY_DIR}")
  include(GoogleTest)
  # gtest_discover_tests flattens the properties into one list, so a property may hold one value
  # only: the test presets set SDL_VIDEODRIVER=offscreen beside this.
  set(props ENVIRONMENT "SDL_AUDIODRIVER=dummy")
  if(A_LABELS)
    list(APPEND props LABELS "${A_LABELS}")
  endif()
  # A program that starts threads says LABELS threads: the thread-sanitizer run builds and runs
  # those programs (the target thread_tests, ctest -L threads) and no others.
  if("threads" IN_LIST A_LABELS)
    set_property(GLOBAL APPEND PROPERTY TH_THREAD_TESTS ${name})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
endfunction()

# th_add_bench(<target> SOURCES ... LIBS ...): a Google Benchmark program (not run by ctest).
function(th_add_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE th_options ${A_LIBS} benchmark::benchmark Threads::Threads)
  target_compile_definitions(${name} PRIVATE TH_ASSETS_DIR="${TH_ASSETS_DIR}")
endfunction()
