#pragma once
#include <memory>

#include "platform/engine/Ref.h"
#include "platform/math/Vector3.h"

class TextureWidget;
class Transform;
class VXMinimapTextureData;

// One tile element of the minimap: where it hangs, where it sits before the player's offset is
// added, the widget that shows it and the tile it shows.
class VXMinimapCellData {
public:
    Ref<Transform> MinimapCell;
    Vector3 BasePos;
    Ref<TextureWidget> UITex;
    std::shared_ptr<VXMinimapTextureData> TextureData;
    int TexX = 0;
    int TexY = 0;
};
