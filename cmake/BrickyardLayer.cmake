# brickyard_select_sources(OUT sources...): a source under a web/ folder stands in for its
# namesake one folder up in the web build (the same class on the browser's services) and
# is left out of every other build.
function(brickyard_select_sources out)
  set(kept)
  foreach(source ${ARGN})
    get_filename_component(dir "${source}" DIRECTORY)
    get_filename_component(file "${source}" NAME)
    if(dir MATCHES "/web$")
      if(EMSCRIPTEN)
        list(APPEND kept "${source}")
      endif()
    elseif(NOT (EMSCRIPTEN AND EXISTS "${dir}/web/${file}"))
      list(APPEND kept "${source}")
    endif()
  endforeach()
  set(${out} ${kept} PARENT_SCOPE)
endfunction()

# brickyard_layer(NAME DEPS ...) makes the static library brickyard_NAME from every
# source under NAME/. Sources are globbed so that adding a class pair needs no edit here.
function(brickyard_layer name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${name}/*.cpp")
  brickyard_select_sources(sources ${found})
  set(target brickyard_${name})
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# brickyard_layers(PLATFORM_DEPS ...) makes every layer library, bottom to top, each linking
# only the ones below it: the one place the layer graph is written, for the window build
# and the browser build alike (they differ only in what the platform layer stands on).
function(brickyard_layers)
  cmake_parse_arguments(ARG "" "" "PLATFORM_DEPS" ${ARGN})
  brickyard_layer(platform DEPS ${ARG_PLATFORM_DEPS})
  brickyard_layer(framework DEPS brickyard_platform)
  brickyard_layer(games DEPS brickyard_framework)
  brickyard_layer(services DEPS brickyard_platform)
  brickyard_layer(shell DEPS brickyard_framework brickyard_services)
endfunction()

# brickyard_test_dir(DIR LIBS ...) makes one GoogleTest executable per *Test.cpp under
# tests/DIR, so a broken test file only stops its own binary.
function(brickyard_test_dir dir)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*Test.cpp")
  file(GLOB_RECURSE support CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/support/*.cpp")
  foreach(test ${tests})
    get_filename_component(stem ${test} NAME_WE)
    set(target ${dir}_${stem})
    string(REPLACE "/" "_" target ${target})
    add_executable(${target} ${test} ${support})
    target_include_directories(${target} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} brickyard_test_support GTest::gtest GTest::gmock)
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT "BRICKYARD_TEST_TMP=${CMAKE_CURRENT_BINARY_DIR}/tmp")
  endforeach()
endfunction()
