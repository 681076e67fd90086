# The browser build (emcmake cmake, see `make web`): the same layers compiled to WebAssembly with
# WebGL 2, against the libraries scripts/web-deps.sh builds into ORBFUSE_WEB_PREFIX. The assets
# come from a desktop build (ORBFUSE_WEB_ASSETS), since the asset generator runs on the desktop.
set(ORBFUSE_WEB_PREFIX "" CACHE PATH "Where scripts/web-deps.sh installed the libraries")
set(ORBFUSE_WEB_ASSETS "" CACHE PATH "The asset tree of a desktop build (build/assets)")
if(NOT EXISTS "${ORBFUSE_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "ORBFUSE_WEB_PREFIX must name the libraries scripts/web-deps.sh built")
endif()
if(NOT EXISTS "${ORBFUSE_WEB_ASSETS}/SceneGo")
  message(FATAL_ERROR "ORBFUSE_WEB_ASSETS must name a desktop build's assets folder")
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# The header-only libraries are Debian's; only their folders are put on the include path, never
# the rest of the system's headers.
set(header_libs ${CMAKE_BINARY_DIR}/header-libs)
file(MAKE_DIRECTORY ${header_libs})
foreach(dir glm nlohmann CLI)
  file(CREATE_LINK /usr/include/${dir} ${header_libs}/${dir} SYMBOLIC)
endforeach()

file(GLOB_RECURSE code_srcs CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/engine/*.cpp ${CMAKE_SOURCE_DIR}/services/*.cpp
     ${CMAKE_SOURCE_DIR}/game/*.cpp ${CMAKE_SOURCE_DIR}/platform/headless/*.cpp
     ${CMAKE_SOURCE_DIR}/platform/sdl/*.cpp ${CMAKE_SOURCE_DIR}/platform/web/*.cpp)
# The browser has no fontconfig: platform/web's FontLocator takes the packed font instead.
list(REMOVE_ITEM code_srcs ${CMAKE_SOURCE_DIR}/platform/sdl/FontLocator.cpp
     ${CMAKE_SOURCE_DIR}/platform/sdl/X11ErrorGuard.cpp)

# Every layer in one object library, for the program and the tests alike.
add_library(orbfuse_web_code OBJECT ${code_srcs})
target_compile_definitions(orbfuse_web_code PUBLIC GLM_FORCE_DEPTH_ZERO_TO_ONE=0)
target_include_directories(orbfuse_web_code PUBLIC ${CMAKE_SOURCE_DIR})
target_include_directories(orbfuse_web_code SYSTEM PUBLIC ${header_libs} ${ORBFUSE_WEB_PREFIX}/include
  ${ORBFUSE_WEB_PREFIX}/include/SDL2 ${ORBFUSE_WEB_PREFIX}/include/bullet)
# Exceptions: the command line and a dozen files catch. Tail calls: a routine's await_suspend
# hands over to the next coroutine.
set(web_flags -fexceptions -mtail-call)
target_compile_options(orbfuse_web_code PUBLIC ${web_flags} -Wall -Wextra
                                               -Wno-deprecated-experimental-coroutine)
# The contact solver's SSE code, on WebAssembly's SIMD.
set_source_files_properties(${CMAKE_SOURCE_DIR}/engine/physics/ContactSolver.cpp
                            PROPERTIES COMPILE_OPTIONS "-msimd128;-msse2")
set(libs BulletDynamics BulletCollision LinearMath SDL2_ttf SDL2_mixer SDL2_image SDL2 freetype
         png16 z)
list(TRANSFORM libs PREPEND ${ORBFUSE_WEB_PREFIX}/lib/lib)
list(TRANSFORM libs APPEND .a)
# SDL's audio calls these from JavaScript; named in a file, as no quoting gets a '$' through
# both CMake and make to the linker.
file(WRITE ${CMAKE_BINARY_DIR}/library-funcs.json "[\"$autoResumeAudioContext\", \"$dynCall\"]")
set(web_link_flags ${web_flags} -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/library-funcs.json)

file(GLOB app_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/*.cpp)
add_executable(orbfuse ${app_srcs})
set_target_properties(orbfuse PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR} SUFFIX .js)
target_compile_definitions(orbfuse PRIVATE ORBFUSE_VERSION="${PROJECT_VERSION}")
target_link_libraries(orbfuse PRIVATE orbfuse_web_code ${libs})

# The packed data: the game's assets and one font cut to the characters the interface uses.
set(web_font ${CMAKE_BINARY_DIR}/fonts/orbfuse-ui.ttf)
add_custom_command(OUTPUT ${web_font}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/web/subset_font.py
          ${ORBFUSE_WEB_FONT} ${web_font} ${ORBFUSE_WEB_ASSETS} ${CMAKE_SOURCE_DIR}/game
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/web/subset_font.py
  COMMENT "Cutting the interface font to the characters the game's texts use")
add_custom_target(orbfuse_web_font DEPENDS ${web_font})
add_dependencies(orbfuse orbfuse_web_font)

target_link_options(orbfuse PRIVATE ${web_link_flags} -sFORCE_FILESYSTEM=1 -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=[\"callMain\",\"FS\"]"
  # The art descriptions and notes for authors stay behind, as in the desktop package.
  "SHELL:--preload-file ${ORBFUSE_WEB_ASSETS}@/assets" "SHELL:--exclude-file */Art"
  "SHELL:--exclude-file */README.md" "SHELL:--preload-file ${web_font}@/fonts/orbfuse-ui.ttf")
set_property(TARGET orbfuse APPEND PROPERTY LINK_DEPENDS ${web_font})

# The page, with the game's icon.
configure_file(${CMAKE_SOURCE_DIR}/platform/web/page/index.html ${CMAKE_BINARY_DIR}/index.html
               COPYONLY)
configure_file(${ORBFUSE_WEB_ASSETS}/Icon/orbfuse.png ${CMAKE_BINARY_DIR}/favicon.png COPYONLY)

# The game's own test suites, run under node (tests/web/node-suites.sh) on the real file system;
# built by `make web-test` only.
set(gtest_src /usr/src/googletest)
add_library(web_gtest STATIC EXCLUDE_FROM_ALL ${gtest_src}/googletest/src/gtest-all.cc
            ${gtest_src}/googlemock/src/gmock-all.cc ${gtest_src}/googletest/src/gtest_main.cc)
target_include_directories(web_gtest SYSTEM PUBLIC ${gtest_src}/googletest/include
  ${gtest_src}/googlemock/include PRIVATE ${gtest_src}/googletest ${gtest_src}/googlemock)
target_compile_options(web_gtest PRIVATE ${web_flags})
file(GLOB support_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
set(web_suites)
foreach(suite engine services game)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${suite}/*.cpp)
  # It holds the portable float conversions to the standard library's, which this one lacks.
  list(REMOVE_ITEM srcs ${CMAKE_SOURCE_DIR}/tests/engine/core/FloatCharsTest.cpp)
  add_executable(test_${suite} EXCLUDE_FROM_ALL ${srcs} ${support_srcs})
  set_target_properties(test_${suite} PROPERTIES SUFFIX .js)
  target_compile_definitions(test_${suite} PRIVATE ORBFUSE_TEST_ASSETS="${ORBFUSE_WEB_ASSETS}"
    ORBFUSE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    ORBFUSE_TEST_SCREENSHOTS="${CMAKE_BINARY_DIR}/test-screenshots")
  target_link_libraries(test_${suite} PRIVATE orbfuse_web_code web_gtest ${libs})
  target_link_options(test_${suite} PRIVATE ${web_link_flags} -sNODERAWFS=1 -sENVIRONMENT=node)
  list(APPEND web_suites test_${suite})
endforeach()
target_sources(test_engine PRIVATE ${CMAKE_SOURCE_DIR}/bench/AllocationCounter.cpp)
add_custom_target(web_tests DEPENDS ${web_suites})
