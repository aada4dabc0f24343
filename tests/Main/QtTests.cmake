include_guard(GLOBAL)

# main_qt_test(<program>): a test program of the main program's library that makes a QApplication.
# Its widgets draw offscreen; Qt's offscreen platform keeps its screen objects until the process
# ends, which the leak check must not count. The program carries the product's version record, so
# that its settings and configuration files are named as the program's.
function(main_qt_test exe)
  find_package(Qt5 COMPONENTS Widgets REQUIRED)
  target_link_libraries(${exe} PRIVATE Qt5::Widgets)
  kestrelle_version_record(${exe} "Kestrelle")
  set_property(TARGET ${exe} APPEND PROPERTY KESTRELLE_TEST_ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen"
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/Support/lsan-qt-suppressions.txt")
endfunction()
