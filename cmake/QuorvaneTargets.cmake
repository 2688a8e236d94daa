# The layers of src/ from the bottom up, written once: the build adds the folders in this order
# and the layering test checks every include against it. Folders of one level stand side by
# side; a folder may include only its own headers and those of the levels below it.
set(QUORVANE_LAYERS "platform|format,settings|methods,services|ops|dialogs|app,cli")

# The warnings every target of the project is built with; errors with QUORVANE_WERROR.
function(quorvane_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                           $<$<BOOL:${QUORVANE_WERROR}>:-Werror>)
endfunction()

# One library per layer, made of the .cpp files of its folder. The links name only the layers
# below, so the linker keeps the layering honest.
function(quorvane_layer name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_library(${name} STATIC ${sources})
  quorvane_warnings(${name})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# One test executable per area: every .cpp of the calling folder plus the shared support code.
function(quorvane_add_test name)
  cmake_parse_arguments(ARG "" "" "LIBS;ENV" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_executable(${name} ${sources})
  quorvane_warnings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    QUORVANE_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    QUORVANE_BINARY_DIR="${PROJECT_BINARY_DIR}")
  # The environment goes through `env` as the tests' launcher: gtest_discover_tests flattens a
  # list given as the ENVIRONMENT property, so only its first variable would reach the tests.
  if(ARG_ENV)
    set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR env ${ARG_ENV})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()
