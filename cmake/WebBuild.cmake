# The browser build: every layer the window build has, the front end frontend/web/ in
# place of frontend/sdl/, and app/web/main.cpp in place of app/main.cpp. Built by
# scripts/web.sh with Debian's emscripten; nothing is fetched (no emscripten ports).

option(BRICKYARD_WEB_TEST_HOOKS
       "Also build the test page, whose address may set the services (browser tests only)" OFF)

# nlohmann::json is header-only: take the host's copy without the host's other headers.
find_path(BRICKYARD_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(json_dir "${CMAKE_BINARY_DIR}/include")
file(MAKE_DIRECTORY "${json_dir}")
file(CREATE_LINK "${BRICKYARD_JSON_INCLUDE}/nlohmann" "${json_dir}/nlohmann" SYMBOLIC)
add_library(brickyard_json INTERFACE)
target_include_directories(brickyard_json SYSTEM INTERFACE "${json_dir}")

# The game throws and catches (a bad command, a damaged record): keep C++ exceptions.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# The toolchain's library has only the experimental coroutine header (see platform/Routine.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)

brickyard_layers(PLATFORM_DEPS brickyard_json)
target_compile_definitions(brickyard_platform PUBLIC BRICKYARD_ASSETS_DIR="/assets")
add_subdirectory(frontend/web)
add_subdirectory(app/web)
