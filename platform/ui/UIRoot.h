#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math/Rect.h"

class Camera;

// Marks an interface tree that is not part of the screen: with onScreen false its widgets are
// neither drawn by the screen's widget pass nor touched. When `camera` (one with a target
// texture) renders, the tree is drawn into its picture, which then shows `view` of the
// interface space; an empty view is the rect of the root's widget or panel (else a picture-sized
// rect centred on the root). That is how a sign's label becomes a texture. Widgets outside any
// root belong to the screen.
class UIRoot : public Component {
public:
    bool onScreen = true;
    Ref<Camera> camera;
    Rect view;
};
