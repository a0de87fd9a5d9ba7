#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math/Vector3.h"

class Camera;
class Transform;

// Keeps its interface object over a world object as a camera sees it (a health marker over a
// flame): after every frame's LateUpdate moves it is placed at the target's screen point. While
// the target is behind the camera the object's widget and children are hidden.
class FollowTarget : public Behaviour {
public:
    Ref<Transform> target;
    Ref<Camera> gameCamera;  // none: the main camera
    Vector3 worldOffset;     // added to the target's position
    bool hideWhenBehind = true;

    // Whether the target was in front of the camera at the last placement.
    bool isInFront() const { return _inFront; }
    // Places the object now.
    void Apply();

    void LateUpdate() override { Apply(); }

private:
    void ShowContent(bool show);

    bool _inFront = true;
};
