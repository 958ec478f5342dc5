# The About box and its System Info launcher.
stampel_gui_test(test_about test_about.cpp)
# The texts the box must show, as the build sets them for the program.
if(TARGET test_about)
  target_compile_definitions(test_about PRIVATE
    STAMPEL_EXPECTED_VERSION="${PROJECT_VERSION}"
    STAMPEL_EXPECTED_MAKER_NAME="${STAMPEL_MAKER_NAME}"
    STAMPEL_EXPECTED_MAKER_URL="${STAMPEL_MAKER_URL}")
endif()
