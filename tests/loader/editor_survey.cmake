# The emulator editor and the printer adapter survey: unit tests on a recording board, end-to-end
# runs of the three builds through pipes, and one run of the editor in a real terminal (tmux).
add_executable(editor_survey_tests editor_test.cpp)
target_link_libraries(editor_survey_tests PRIVATE loader_core test_support GTest::gtest_main)
gtest_discover_tests(editor_survey_tests TEST_PREFIX "loader.editor.")

add_executable(editor_survey_e2e_tests editor_e2e_test.cpp survey_e2e_test.cpp editor_terminal_test.cpp)
target_link_libraries(editor_survey_e2e_tests PRIVATE loader_core test_support GTest::gtest_main)
target_compile_definitions(editor_survey_e2e_tests PRIVATE
  VLOAD1_PATH="$<TARGET_FILE:vload1>" VLOAD2_PATH="$<TARGET_FILE:vload2>" VLOAD3_PATH="$<TARGET_FILE:vload3>")
add_dependencies(editor_survey_e2e_tests vload1 vload2 vload3)
gtest_discover_tests(editor_survey_e2e_tests TEST_PREFIX "loader.editor_survey.e2e." PROPERTIES TIMEOUT 120)
