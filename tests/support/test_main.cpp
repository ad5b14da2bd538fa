// The test programs' entry point: one QApplication (the tests run under a
// virtual display), then every test.
#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>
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
