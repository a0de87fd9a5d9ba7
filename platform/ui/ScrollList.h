#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/ui/HandlerList.h"
#include "platform/ui/TouchReceiver.h"

class SceneObject;
class Transform;

// A list of entries that the player drags: the entries are the children of `content` (the
// list's first child unless set), and a drag on the list or on any entry moves the content
// along the list's direction. With centerOnChild, releasing the list springs the entry nearest
// to the centre of the view there, and each time the list comes to rest on an entry it reports
// that entry to onCenterFinished (also when CenterOn was asked by code).
//
// The view is the clip region of the panel on the list's object (its position without one).
// The spring runs on real time.
class ScrollList : public Behaviour, public TouchReceiver {
public:
    enum class Movement { Horizontal, Vertical, Free };

    Movement movement = Movement::Horizontal;
    bool centerOnChild = true;
    float springStrength = 8;     // per second
    float settleDistance = 0.5f;  // pixels from the target at which the spring ends
    Ref<Transform> content;
    HandlerList<SceneObject*> onCenter;          // a spring towards this entry begins
    HandlerList<SceneObject*> onCenterFinished;  // the list rests on this entry
    HandlerList<> onDragStarted;
    HandlerList<> onDragFinished;

    Transform* contentTransform() const;
    // The centre of the view, in world (interface) space.
    Vector3 viewCenter() const;
    // The entry the list springs to or rests on (none before the first centring).
    SceneObject* centeredObject() const { return _centered.get(); }
    // The active entry nearest to the centre of the view.
    SceneObject* NearestEntry() const;
    // Springs the entry to the centre; reports when it rests there.
    void CenterOn(Transform* entry);
    // Springs the nearest entry to the centre.
    void Recenter();
    // Moves the content by an interface-space distance (only along the list's direction).
    void MoveBy(Vector2 delta);
    bool isDragging() const { return _dragging; }
    bool isSpringing() const { return _springing; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnTouchDragStart() override;
    void OnTouchDrag(Vector2 delta) override;
    void OnTouchDragEnd() override;
    bool TakesDragsFromChildren() const override { return true; }

private:
    Vector2 Masked(Vector2 v) const;

    Ref<SceneObject> _centered;
    Vector3 _springTarget;  // content's local position to reach
    bool _springing = false;
    bool _dragging = false;
};
