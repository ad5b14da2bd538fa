/*
 * Looks the address up afresh on each call, keeping no copy.
 */
#include "foundation/support_address.h"

#include "foundation/hive.h"

QString SupportAddress() { return Hive().GetValue(QStringLiteral("SupportAddress"), kDefaultSupportAddress); }
