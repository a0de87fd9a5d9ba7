#pragma once
#include "platform/engine/Component.h"
#include "platform/math/Vector2.h"
#include "platform/ui/HandlerList.h"
#include "platform/ui/TouchReceiver.h"

class SceneObject;

// Touch handlers on any object: click, press and release, drag start, drag (with the movement
// in pixels) and drag end, each given the object. Get adds the listener (and a touch area) to
// an object that has none.
class EventListener : public Behaviour, public TouchReceiver {
public:
    HandlerList<SceneObject&> onClick;
    HandlerList<SceneObject&, bool> onPress;
    HandlerList<SceneObject&> onDragStart;
    HandlerList<SceneObject&, Vector2> onDrag;
    HandlerList<SceneObject&> onDragEnd;

    static EventListener* Get(SceneObject& object);

    void OnTouchPress(bool pressed) override { onPress.Invoke(sceneObject(), pressed); }
    void OnTouchClick() override { onClick.Invoke(sceneObject()); }
    void OnTouchDragStart() override { onDragStart.Invoke(sceneObject()); }
    void OnTouchDrag(Vector2 delta) override { onDrag.Invoke(sceneObject(), delta); }
    void OnTouchDragEnd() override { onDragEnd.Invoke(sceneObject()); }
};
