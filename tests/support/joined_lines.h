#pragma once
// Recorded calls or lines as one string, a line each, for EXPECT_EQ.
#include <QStringList>
#include <string>

inline std::string Lines(const QStringList& l) { return l.join(QLatin1Char('\n')).toStdString(); }
