# A settings file save killed part way leaves the old or the new file whole.
stampel_core_test(test_crash_safety test_crash_safety.cpp)
