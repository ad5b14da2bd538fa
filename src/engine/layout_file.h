#pragma once
// Where the view layouts live: layout<n>.dat, read from the data folder when
// it has one and else from the program folder (the shipped default), and
// always saved to the data folder.
#include <QByteArray>
#include <QString>
#include <cstdint>

// "layout" & n & ".dat".
QString LayoutFileName(int16_t n);
// The bytes of layout n: the data folder's file, else the program folder's.
// False when neither exists.
bool ReadLayoutFile(int16_t n, QByteArray& bytes);
// Writes bytes over the start of the data folder's layout n. A longer file
// keeps its length: the bytes past the new end are never read. A file that
// cannot be written is reported through ReportWriteFailure.
void WriteLayoutFile(int16_t n, const QByteArray& bytes);
