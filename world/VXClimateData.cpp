/*
 * Copies a frame field by field, since plain assignment would overwrite the ring links too; new
 * fields need a line here.
 */
#include "world/VXClimateData.h"

void VXClimateData::Set(const VXClimateData& cd) {
    name = cd.name;
    time = cd.time;
    SunIntensity = cd.SunIntensity;
    SunColor = cd.SunColor;
    SunAngle = cd.SunAngle;
    FogColor = cd.FogColor;
    FogStart = cd.FogStart;
    FogEnd = cd.FogEnd;
    AmbientColor = cd.AmbientColor;
    SkyColor = cd.SkyColor;
    CameraFarClip = cd.CameraFarClip;
}
