#pragma once
// Scenes and helpers shared by the scene tests.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <vector>

#include "scene/camera_record.h"
#include "foundation/records.h"
#include "scene/cls_scene.h"
#include "scene/scene_record_io.h"

// A scene holding every kind of element, spare and reserved members with
// values of their own, overrides, and skins already updated (so that a load,
// which updates the skins, changes nothing).
clsscene BuildFullScene();

// Two cameras for the views of a save.
std::vector<CameraRecord> TwoCameras();

// The record as the scene file holds it.
inline QByteArray RecordBytes(const clsscene& scene) {
    RecordWriter w;
    WriteSceneRecord(w, scene.GetSceneData());
    return w.Data();
}

// The first count indices of a list that starts at entry 1.
inline std::vector<int16_t> UsedIndices(const std::vector<int16_t>& indices, int16_t count) {
    return std::vector<int16_t>(indices.begin() + 1, indices.begin() + 1 + count);
}

inline QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

inline Material NamedMaterial(const QString& name) {
    Material m;
    m.name = name;
    m.bounce = 0.8f;
    m.friction = 0.2f;
    m.sound = 3;
    m.drag = 40;
    m.texture = QStringLiteral("pics\\felt.jpg");
    m.SpareInteger = 7;
    m.invisible2d = true;
    m.lit = true;
    m.alpha = 1;
    m.red = 0.1f;
    m.green = 0.5f;
    m.blue = 0.2f;
    m.specular = 0.3f;
    m.ambient = 0.4f;
    return m;
}
