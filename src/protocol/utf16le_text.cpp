/*
 * Converts between strings and bytes one code unit at a time, with the byte order fixed whatever
 * the machine's own.
 */
#include "protocol/utf16le_text.h"

#include <QtEndian>

QByteArray Utf16LeBytes(const QString& l) {
    QByteArray bytes(l.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < l.size(); ++i) {
        qToLittleEndian<quint16>(l.at(i).unicode(), bytes.data() + i * 2);
    }
    return bytes;
}

QString Utf16LeText(const QByteArray& bytes) {
    // The halving rounds down: 5 bytes give 2 characters.
    QString text(bytes.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) text[i] = QChar(qFromLittleEndian<quint16>(bytes.constData() + i * 2));
    return text;
}
