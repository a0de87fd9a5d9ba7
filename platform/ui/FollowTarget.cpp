#include "platform/ui/FollowTarget.h"

#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Widget.h"

void FollowTarget::Apply() {
    Transform* t = target.get();
    Camera* cam = gameCamera ? gameCamera.get() : Camera::main();
    if (!t || !cam) return;
    const Vector3 screen = cam->WorldToScreenPoint(t->position() + worldOffset);
    const bool inFront = screen.z > 0;
    if (inFront) {
        Vector3 p = transform().position();
        transform().SetPosition({screen.x, screen.y, p.z});
    }
    if (hideWhenBehind && inFront != _inFront) ShowContent(inFront);
    _inFront = inFront;
}

void FollowTarget::ShowContent(bool show) {
    if (Widget* w = GetComponent<Widget>()) w->SetEnabled(show);
    for (Transform* child : transform().children()) child->sceneObject().SetActive(show);
}
