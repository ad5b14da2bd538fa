// The version text the build defines once.
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "protocol/program_version.h"

namespace {

TEST(ProgramVersionTest, ThreePlainNumbersOfMajorVersionSevenAsTheReadmeSays) {
    EXPECT_EQ(MyVersion(), QStringLiteral("7.0.0"));
    // Leading zeros are refused: 7.0.0 matches, 07.0.0 does not.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^(0|[1-9][0-9]*)(\\.(0|[1-9][0-9]*)){2}$")).match(MyVersion()).hasMatch());
    // FELTMARK_SOURCE_DIR must be set for the run; without it the path shrinks to /README.md at
    // the root of the file system.
    QFile readme(qEnvironmentVariable("FELTMARK_SOURCE_DIR") + QStringLiteral("/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(readme.readAll()).contains(QStringLiteral("Feltmark ") + MyVersion()));
}

}  // namespace
