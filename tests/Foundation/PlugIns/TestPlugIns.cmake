include_guard(GLOBAL)

# The test plug-ins of the session library's tests, and the library they share with the test programs.
# They are built into a folder of their own, never into the build tree's PlugIns folder, which the
# program loads; each test copies the modules it needs into a test installation.
add_library(FoundationTestControl SHARED ${CMAKE_CURRENT_LIST_DIR}/fixtures/TestControl.cpp)
target_include_directories(FoundationTestControl PUBLIC ${PROJECT_SOURCE_DIR}/tests)

set(FOUNDATION_TEST_PLUGINS_DIR ${PROJECT_BINARY_DIR}/tests/Foundation/TestPlugIns)
set(FOUNDATION_TEST_PLUGIN_SOURCE ${CMAKE_CURRENT_LIST_DIR}/fixtures/TestPlugIn.cpp)

# foundation_test_plugin(<name> [<definition>...]): the module <name>.so from the one test plug-in
# source, built as plug-ins are: hidden visibility, so that createInstance is all it exports.
function(foundation_test_plugin name)
  add_library(FoundationTestPlugIn${name} MODULE ${FOUNDATION_TEST_PLUGIN_SOURCE})
  set_target_properties(FoundationTestPlugIn${name} PROPERTIES
    PREFIX "" OUTPUT_NAME ${name} SUFFIX ".so"
    LIBRARY_OUTPUT_DIRECTORY ${FOUNDATION_TEST_PLUGINS_DIR}
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_libraries(FoundationTestPlugIn${name} PRIVATE Foundation FoundationTestControl)
  target_compile_definitions(FoundationTestPlugIn${name} PRIVATE TEST_PLUGIN_LABEL=${name} ${ARGN})
  add_dependencies(FoundationTestPlugIns FoundationTestPlugIn${name})
endfunction()

add_custom_target(FoundationTestPlugIns)
foundation_test_plugin(Alpha TEST_PLUGIN_NAME=Alpha)
foundation_test_plugin(AlphaTwin TEST_PLUGIN_NAME=Alpha TEST_PLUGIN_VERSION=2.0)
foundation_test_plugin(Beta TEST_PLUGIN_NAME=Beta)
foundation_test_plugin(Gamma TEST_PLUGIN_NAME=Gamma)
foundation_test_plugin(Duduvarur TEST_PLUGIN_NAME=Duduvarur)
foundation_test_plugin(LowerDuduvarur TEST_PLUGIN_NAME=duduvarur)
foundation_test_plugin(NoFactory TEST_PLUGIN_NAME=NoFactory TEST_PLUGIN_FACTORY=1)
foundation_test_plugin(NullFactory TEST_PLUGIN_NAME=NullFactory TEST_PLUGIN_FACTORY=2)
foundation_test_plugin(Thrower TEST_PLUGIN_NAME=Thrower TEST_PLUGIN_FACTORY=3)
foundation_test_plugin(TypeOne TEST_PLUGIN_NAME=TypeOne TEST_PLUGIN_TYPE=1)
foundation_test_plugin(Omega TEST_PLUGIN_NAME=Omega TEST_PLUGIN_THROW_AT_UNLOAD)

# A Foundation test program that installs test plug-ins: foundation_uses_test_plugins(<program>).
function(foundation_uses_test_plugins exe)
  target_link_libraries(${exe} PRIVATE FoundationTestControl)
  add_dependencies(${exe} FoundationTestPlugIns)
  target_compile_definitions(${exe} PRIVATE FOUNDATION_TEST_PLUGINS="${PROJECT_BINARY_DIR}/tests/Foundation/TestPlugIns")
endfunction()
