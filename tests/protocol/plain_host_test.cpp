// The hosts a room link may carry and the tracer may be given.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "protocol/plain_host.h"

namespace {

TEST(IsPlainHost, OnlyLettersDigitsDotsDashesAndColonsAndNoLeadingDash) {
    const std::vector<std::pair<const char*, bool>> hosts = {
        {"127.0.0.1", true}, {"rooms.example-site.org", true},
        {"::1", true},       {"", false},
        {"-n", false},       {"a b", false},
        {"a;rm", false},     {"a/b", false},
        {"$(x)", false},
    };
    for (const auto& [host, plain] : hosts) EXPECT_EQ(IsPlainHost(QString::fromLatin1(host)), plain) << host;
}

}  // namespace
