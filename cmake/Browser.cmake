# The browser build's dependencies, as the same targets the desktop build finds: SDL2, Bullet and
# SQLite built for WebAssembly by scripts/install-web-deps.sh into its cache folder (TH_WEB_DEPS),
# header-only libraries from the machine's own packages, WebGL 2 and fetch from Emscripten itself.
set(TH_WEB_DEPS "$ENV{TH_WEB_DEPS}" CACHE PATH "The web dependency cache (scripts/install-web-deps.sh prints it)")
if(NOT EXISTS "${TH_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "TH_WEB_DEPS='${TH_WEB_DEPS}' holds no web build of SDL2: run scripts/install-web-deps.sh")
endif()

# Only these folders of the machine's /usr/include: the rest is the desktop's C library.
set(host_headers "${CMAKE_BINARY_DIR}/host-headers")
foreach(dir nlohmann glm stb)
  if(NOT EXISTS "${host_headers}/${dir}")
    file(MAKE_DIRECTORY "${host_headers}")
    file(CREATE_LINK "/usr/include/${dir}" "${host_headers}/${dir}" SYMBOLIC)
  endif()
endforeach()

function(th_browser_target name)
  cmake_parse_arguments(A "" "" "INCLUDES;LIBS;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} SYSTEM INTERFACE ${A_INCLUDES})
  target_link_libraries(${name} INTERFACE ${A_LIBS})
  target_link_options(${name} INTERFACE ${A_OPTIONS})
endfunction()

th_browser_target(Threads::Threads) # no threads: background work runs between frames
th_browser_target(nlohmann_json::nlohmann_json INCLUDES "${host_headers}")
th_browser_target(glm::glm INCLUDES "${host_headers}")
# Debian's libstb carries the stb implementations; here they are compiled once from its headers.
set(stb_impl "${CMAKE_BINARY_DIR}/stb-implementation.c")
file(WRITE "${stb_impl}.in" "#define STB_IMAGE_IMPLEMENTATION\n#include <stb_image.h>\n"
  "#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n"
  "#define STB_TRUETYPE_IMPLEMENTATION\n#include <stb_truetype.h>\n")
configure_file("${stb_impl}.in" "${stb_impl}" COPYONLY)
add_library(th_browser_stb STATIC "${stb_impl}")
target_include_directories(th_browser_stb SYSTEM PUBLIC "${host_headers}/stb")
th_browser_target(PkgConfig::STB LIBS th_browser_stb)
th_browser_target(SQLite::SQLite3 INCLUDES "${TH_WEB_DEPS}/include" LIBS "${TH_WEB_DEPS}/lib/libsqlite3.a")
# SDL's Web Audio code calls these JavaScript helpers of Emscripten's, which a port would pull in
# (a file, since their names start with '$').
file(WRITE "${CMAKE_BINARY_DIR}/sdl-js-helpers.json" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
th_browser_target(PkgConfig::SDL2 INCLUDES "${TH_WEB_DEPS}/include/SDL2" "${TH_WEB_DEPS}/include"
  LIBS "${TH_WEB_DEPS}/lib/libSDL2.a"
  OPTIONS "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/sdl-js-helpers.json")
th_browser_target(PkgConfig::BULLET INCLUDES "${TH_WEB_DEPS}/include/bullet"
  LIBS "${TH_WEB_DEPS}/lib/libBulletDynamics.a" "${TH_WEB_DEPS}/lib/libBulletCollision.a"
       "${TH_WEB_DEPS}/lib/libLinearMath.a")
th_browser_target(PkgConfig::EPOXY OPTIONS -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)

# The whole program: C++ exceptions caught as on the desktop, memory that grows, the browser's fetch,
# IndexedDB-backed files; the page's own HTML loads game.js.
target_compile_options(th_options INTERFACE -fexceptions -Wno-deprecated-experimental-coroutine)
target_include_directories(th_options SYSTEM INTERFACE "${CMAKE_SOURCE_DIR}/cmake/browser-include")
target_link_options(th_options INTERFACE -fexceptions -sALLOW_MEMORY_GROWTH=1 -sFETCH=1 -lidbfs.js
  -sFORCE_FILESYSTEM=1 -sENVIRONMENT=web "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','ENV','ccall','callMain']" -sEXIT_RUNTIME=0)
# The program "lives" in /tidyhand/bin; app/ preloads the assets at /tidyhand/share/tidyhand/assets, as installed.
set(TH_BROWSER_PROGRAM_FOLDER "/tidyhand/bin")
add_compile_definitions(TH_PROGRAM_FOLDER="${TH_BROWSER_PROGRAM_FOLDER}")
