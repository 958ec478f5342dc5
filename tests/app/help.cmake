# The help window over the help pages of the source tree.
stampel_gui_test(test_help test_help.cpp)
target_compile_definitions(test_help PRIVATE STAMPEL_HELP_SOURCE_DIR="${PROJECT_SOURCE_DIR}/help")
