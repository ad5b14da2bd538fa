/*
 * Writes a material field by field and reads it back in the same order. The fields carry no tags,
 * so both functions must change together.
 */
#include "scene/material.h"

#include "foundation/records.h"

void WriteMaterial(RecordWriter& w, const Material& m) {
    w.String(m.name);
    w.Single(m.bounce);
    w.Single(m.friction);
    w.Integer(m.sound);
    w.Integer(m.drag);
    w.String(m.texture);
    w.Integer(m.SpareInteger);
    w.Boolean(m.invisible2d);
    w.Boolean(m.lit);
    w.Single(m.alpha);
    w.Single(m.red);
    w.Single(m.green);
    w.Single(m.blue);
    w.Single(m.specular);
    w.Single(m.ambient);
}

Material ReadMaterial(RecordReader& r) {
    Material m;
    // One read per statement fixes the order; swapping two lines would give each field the other's
    // bytes.
    m.name = r.String();
    m.bounce = r.Single();
    m.friction = r.Single();
    m.sound = r.Integer();
    m.drag = r.Integer();
    m.texture = r.String();
    m.SpareInteger = r.Integer();
    m.invisible2d = r.Boolean();
    m.lit = r.Boolean();
    m.alpha = r.Single();
    m.red = r.Single();
    m.green = r.Single();
    m.blue = r.Single();
    m.specular = r.Single();
    m.ambient = r.Single();
    return m;
}
