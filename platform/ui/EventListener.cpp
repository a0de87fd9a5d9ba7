#include "platform/ui/EventListener.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/WidgetCollider.h"

EventListener* EventListener::Get(SceneObject& object) {
    WidgetCollider::Ensure(object);
    if (auto* l = object.GetComponent<EventListener>()) return l;
    return object.AddComponent<EventListener>();
}
