#pragma once
// Where players report faults: a setting, with the maker's address as default.
#include <QString>

inline const QString kDefaultSupportAddress = QStringLiteral("support@feltmark.example");

// The setting "SupportAddress", or the default.
QString SupportAddress();
