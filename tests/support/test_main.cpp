// The test programs' entry point: one QApplication (the tests run under a
// virtual display), then every test.
#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FELTMARK_TEST_LEAK_CHECK 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define FELTMARK_TEST_LEAK_CHECK 1
#endif
#ifdef FELTMARK_TEST_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

int main(int argc, char** argv) {
    // A test that starts this program again to run one of its disabled tests
    // (a child) wants that test run: the share of the tests that a ctest entry
    // gives the parent through the environment is not the child's.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_also_run_disabled_tests") == 0) {
            unsetenv("GTEST_TOTAL_SHARDS");
            unsetenv("GTEST_SHARD_INDEX");
        }
    ::testing::InitGoogleTest(&argc, argv);
    int result = 0;
    {
        QApplication app(argc, argv);
        result = RUN_ALL_TESTS();
        // Mesa's software renderer can deadlock while the display closes (its
        // drawing threads wait on a barrier one of them never reaches), which
        // holds a finished test program for ever. Every test has run and
        // reported: leave without closing the display.
        std::fflush(nullptr);
#ifdef FELTMARK_TEST_LEAK_CHECK
        // Leaks are still looked for, with everything the tests made gone and
        // the application alive.
        __lsan_do_leak_check();
#endif
        _exit(result);
    }
}
