#pragma once
// Picking a ball for the chalk spot with the pointer.
#include <cstdint>

// The nearest ball on the table under the pointer's pick ray (nearest hit
// to the current camera; ties keep the earlier ball); 0 when none or
// without a current view. With SetSpot each new nearest ball gets the chalk
// spot: the hit, or with FaceCamera the point of its surface facing the
// camera; ChalkNormal then points to SelectedCueBall.
int16_t PlaceChalkSpot(bool FaceCamera, bool SetSpot);
