/*
 * Answers setting look-ups from an INI file loaded into a hash on first use. Each look-up calls
 * ReadOnce and then searches by one joined, lower-case key. The path, the read mark and the values
 * live in one static object, so a change of path must reset the other two.
 */
#include "platform/system/old_registry.h"

#include <QHash>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QVariant>

#include "platform/system/file_paths.h"

namespace platform {

namespace {

struct OldRegistry {
    QString file;  // empty: the default file
    bool read = false;
    QHash<QString, QString> values;  // "app/section/key" in lower case
};

OldRegistry& Registry() {
    static OldRegistry registry;
    return registry;
}

// Must yield the form that ReadOnce stores: "Feltmark", "AboutMe" and "MyName" give
// "feltmark/aboutme/myname". QSettings itself turns the backslash of an INI key into a slash.
QString PathKey(const QString& appName, const QString& section, const QString& key) {
    return (appName + QLatin1Char('/') + section + QLatin1Char('/') + key).toLower();
}

void ReadOnce() {
    OldRegistry& r = Registry();
    if (r.read) return;
    // Set before the file is looked for, so an absent file is remembered too and not sought at
    // every look-up.
    r.read = true;
    const QString path = FindFile(OldRegistryFile());
    if (!PathExists(path)) return;
    QSettings ini(path, QSettings::IniFormat);
    // Keys that differ only in case fall into one entry, and the last one visited stands.
    for (const QString& k : ini.allKeys()) {
        const QVariant v = ini.value(k);
        // An unquoted value holding commas reads as a list: put it back together.
        r.values.insert(k.toLower(), v.typeId() == QMetaType::QStringList
                                         ? v.toStringList().join(QLatin1Char(','))
                                         : v.toString());
    }
}

}  // namespace

QString OldRegistryFile() {
    const OldRegistry& r = Registry();
    if (!r.file.isEmpty()) return r.file;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/feltmark/registry.ini");
}

QString OldRegistrySetting(const QString& appName, const QString& section, const QString& key,
                           const QString& defaultValue) {
    ReadOnce();
    const auto it = Registry().values.constFind(PathKey(appName, section, key));
    return it == Registry().values.cend() ? defaultValue : *it;
}

void UseOldRegistryFile(const QString& file) {
    OldRegistry& r = Registry();
    r.file = file;
    r.read = false;
    r.values.clear();
}

}  // namespace platform
