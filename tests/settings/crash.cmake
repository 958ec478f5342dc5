# A settings file save killed part way leaves the old or the new file whole.
stampel_core_test(test_crash_safety OWN_MAIN test_crash_safety.cpp)
