#pragma once
// The zone file: a table's zone tree stored once it is built, so that later
// loads read it instead of building it again. It is only valid for the vertex
// numbering of the scene it was built from.
//
// It lives beside the table file as the table's base name & ".data". When the
// table's folder cannot be written, a copy goes into the data folder's
// "zones" folder instead, named after the table and its scene file's size and
// last-modified time (base-size-msecs.data), so that a changed table never
// meets a tree built for its older self.
#include <QString>
#include <memory>

#include "physics/collision/cls_zone.h"

// path & the text of fn before its last "." & ".data", as found on disk.
QString ZoneFileName(const QString& path, const QString& fn);
// The data folder's copy for table file fn in folder path (which must exist).
QString ZoneCopyName(const QString& path, const QString& fn);

// Reads a zone tree from file. Throws ProgramError when the file is missing
// or cannot be read, ends early, has bytes left over, or is damaged (a
// corner beyond table's vertices, a depth out of order, a child count other
// than 0 or 4).
std::unique_ptr<ClsZone> ReadZoneFile(const QString& file, const TableState& table);

// The stored tree of table fn in folder path: the file beside the table, else
// the data folder's copy. nullptr when neither exists or every one that does
// is damaged (which is logged); such a tree is built again.
std::unique_ptr<ClsZone> ReadStoredZones(const QString& path, const QString& fn,
                                         const TableState& table);

// Writes zone as the zone file beside the table, or as the data folder's copy
// when the table's folder cannot be written (older copies of the table are
// removed). Each file is written under a temporary name and renamed once it
// is complete. Returns the file written; throws ProgramError 75 when neither
// could be written.
QString WriteStoredZones(const QString& path, const QString& fn, const ClsZone& zone);

// Removes the zone file beside table fn and every data-folder copy of it, so
// that the next load builds the tree again.
void RemoveZoneFiles(const QString& path, const QString& fn);
