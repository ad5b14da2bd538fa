/*
 * Returns the version text that the build defines as FELTMARK_VERSION.
 */
#include "foundation/program_version.h"

#ifndef FELTMARK_VERSION
#error "FELTMARK_VERSION comes from the CMake project version"
#endif

QString MyVersion() { return QStringLiteral(FELTMARK_VERSION); }
