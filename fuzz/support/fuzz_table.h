#pragma once
// The table whose zone files the zone harness reads: a few small triangles,
// the same in the harness and in the corpus writer, so that a seed zone file
// names vertices the table has.
#include <QString>
#include <memory>

#include "physics/collision/cls_zone.h"
#include "physics/table_state.h"

const TableState& FuzzTable();
// The table's zone tree, built as a load builds it.
std::unique_ptr<ClsZone> FuzzTableZones();

// The table file's name; its zone file is "t.data" beside it.
inline const QString kFuzzTableFile = QStringLiteral("t.scn");
