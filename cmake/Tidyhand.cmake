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
if(TH_SANITIZE)
  target_compile_options(th_options INTERFACE -fsanitize=${TH_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_link_options(th_options INTERFACE -fsanitize=${TH_SANITIZE})
endif()

# th_add_subdirs(<layer> <folder>...): add <layer>/<folder> for each folder that has a CMakeLists.txt.
function(th_add_subdirs layer)
  foreach(f IN LISTS ARGN)
    if(f STREQUAL ".")
      set(p "${CMAKE_SOURCE_DIR}/${layer}")
    else()
      set(p "${CMAKE_SOURCE_DIR}/${layer}/${f}")
    endif()
    file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${p}")
    if(TH_ONLY AND NOT rel MATCHES "^(${TH_ONLY})$")
      continue()
    endif()
    if(EXISTS "${p}/CMakeLists.txt")
      add_subdirectory("${p}")
    endif()
  endforeach()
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

# th_add_library(<target> SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# The include root is the project root, so headers are included as "platform/core/GameObject.h".
function(th_add_library name)
  cmake_parse_arguments(A "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC th_options ${A_PUBLIC_LIBS} PRIVATE ${A_PRIVATE_LIBS})
  target_compile_definitions(${name} PUBLIC TH_ASSETS_DIR="${TH_ASSETS_DIR}")
endfunction()

# th_add_test(<target> SOURCES ... LIBS ... [LABELS ...]): a GoogleTest program registered with ctest.
function(th_add_test name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE th_options ${A_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}")
  target_compile_definitions(${name} PRIVATE TH_ASSETS_DIR="${TH_ASSETS_DIR}" TH_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                             TH_BINARY_DIR="${CMAKE_BINARY_DIR}")
  include(GoogleTest)
  set(props ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=offscreen")
  if(A_LABELS)
    list(APPEND props LABELS "${A_LABELS}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
endfunction()

# th_add_bench(<target> SOURCES ... LIBS ...): a Google Benchmark program (not run by ctest).
function(th_add_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE th_options ${A_LIBS} benchmark::benchmark Threads::Threads)
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}")
  target_compile_definitions(${name} PRIVATE TH_ASSETS_DIR="${TH_ASSETS_DIR}")
endfunction()
