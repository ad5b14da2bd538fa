#pragma once
// A table's picture for the table chooser: the scene file path & base &
// ".scn" drawn from its own thumbnail camera into a width x height target
// cleared to dark blue, reduced to half size and saved as path & base &
// ".bmp".
#include <QString>

class TableRenderer;

// Draws through the engine's first cue-camera view; without one nothing is
// drawn or written. The caller has set the table in play aside (PushTable);
// it is put back (PopTable) whatever happened. A failure is reported as
// description & " at " & step & " in MakeThumbnail", not shown, and no
// picture is written.
void MakeThumbnail(TableRenderer& renderer, const QString& path, const QString& base, int width, int height);
