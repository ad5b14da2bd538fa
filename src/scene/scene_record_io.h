#pragma once
// The scene record and its elements in the scene and set files: value by
// value through the record writer and reader, strings as a count and ANSI
// bytes, each dynamic array with its descriptor (element 0 and the growth
// slack included), Booleans as Integers -1 / 0. Readers throw ProgramError
// on short or malformed data.
#include "scene/scene_record.h"

class RecordReader;
class RecordWriter;

void WriteSceneRecord(RecordWriter& w, const SceneRecord& s);
SceneRecord ReadSceneRecord(RecordReader& r);

// A tuning-setting entry: title, key, spare (Strings), min, max, value
// (Singles), low and high end words (Strings).
void WriteSettingEntry(RecordWriter& w, const SettingEntry& e);
SettingEntry ReadSettingEntry(RecordReader& r);
