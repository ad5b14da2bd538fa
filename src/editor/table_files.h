#pragma once
// The editor's table files: writing the edited scene as a table of the
// tables folder, remembering the table that start-up loads, and inserting
// another scene file into the one being edited.
#include <QString>
#include <cstdint>

// The program's tables folder (the program folder & "tables/").
QString TablesFolder();

// The text of name up to and including its last "." ("table.old." for
// "table.old.scn"); "" when it has none.
QString BaseNameWithDot(const QString& name);

// Writes the current scene as path & fullfilename: the game type in play
// becomes its default, every engine view's camera is stored in view order,
// the tuning settings become its overrides, and it is written trimmed with
// thumbviewindex as the view its picture is drawn from. Then the table's
// picture, zone file and mesh cache are deleted so that they are made again
// from the new table. The set file is left as it is. A failure throws.
void SaveConstruction(const QString& path, const QString& fullfilename, int16_t thumbviewindex);

// The setting "StartTable" := t.
void SaveTableSetting(const QString& t);

// Inserts the scene file path & filename into the current scene: the old
// selection is cleared, the file's vertices, skins, objects and buds are
// appended and the skins rebuilt; its paths, lights, materials, overrides and
// views are not taken. A file that cannot be loaded is reported by the scene
// and nothing changes. True when the scene was inserted.
bool MergeObject(const QString& path, const QString& filename);
