#pragma once
#include "platform/math/Vector2.h"

class Light;
class Template;
class VXMinimap;

// The minimap as the world scene sets it up: the map camera framing one cell in 64 x 64
// pixels from 100 units up, the square panel that clips the map, the parent the
// tiles turn on, the player's arrow at the panel's centre and the tile element template.
struct CityMinimap {
    // A new, awake minimap whose panel is a square of `side` pixels centred at `center` in
    // interface space. The map must be loaded before the minimap's first frame.
    static VXMinimap* Create(Vector2 center, float side, Light* sun = nullptr);
    // The world scene's sun: a directional light from high in the south-west.
    static Light* CreateSun();
    // One tile element: a 512 x 512 texture widget with its pivot at the lower-left corner.
    static const Template& TileTemplate();
};
