/*
 * Moves a content transform by dragging and springs a chosen entry to the centre of the view. A
 * drag start cancels the spring, drags go through MoveBy, and the drag end may call Recenter,
 * which picks an entry and hands it to CenterOn. CenterOn only records a target; Update walks the
 * content there over the following frames and reports the arrival. Masked confines both dragging
 * and centring to the list's direction.
 */
#include "platform/ui/ScrollList.h"

#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Panel.h"
#include "platform/ui/UIEvents.h"
#include "platform/ui/WidgetCollider.h"

Transform* ScrollList::contentTransform() const {
    if (Transform* t = content.get()) return t;
    return transform().childCount() > 0 ? transform().GetChild(0) : nullptr;
}

Vector3 ScrollList::viewCenter() const {
    if (const Panel* p = GetComponent<Panel>()) return p->worldCenter();
    return transform().position();
}

Vector2 ScrollList::Masked(Vector2 v) const {
    switch (movement) {
        case Movement::Horizontal:
            return {v.x, 0};
        case Movement::Vertical:
            return {0, v.y};
        case Movement::Free:
            return v;
    }
    return v;
}

SceneObject* ScrollList::NearestEntry() const {
    Transform* c = contentTransform();
    if (!c) return nullptr;
    const Vector3 centre = viewCenter();
    SceneObject* best = nullptr;
    float bestDistance = 0;
    for (Transform* child : c->children()) {
        SceneObject& o = child->sceneObject();
        // Entries that are hidden or about to be destroyed must not become a spring's target.
        if (!o.activeInHierarchy() || o.IsDestroyPending()) continue;
        Vector2 d = Masked(Vector2(child->position() - centre));
        // Squared distances order the same as real ones. The strict comparison lets the earlier
        // child win a tie.
        if (!best || d.sqrMagnitude() < bestDistance) {
            best = &o;
            bestDistance = d.sqrMagnitude();
        }
    }
    return best;
}

void ScrollList::CenterOn(Transform* entry) {
    Transform* c = contentTransform();
    if (!c || !entry) return;
    // The content moves by what the entry lacks: centre at 200 and entry at 320 give -120, so
    // content at 50 heads for -70.
    const Vector2 offset = Masked(Vector2(viewCenter() - entry->position()));
    const Vector3 world = c->position() + Vector3(offset.x, offset.y, 0);
    // Kept in the parent's space because Update moves localPosition; the target stays valid if the
    // parent itself moves.
    _springTarget = c->parent() ? c->parent()->InverseTransformPoint(world) : world;
    _springing = true;
    _centered = &entry->sceneObject();
    onCenter.Invoke(&entry->sceneObject());
}

void ScrollList::Recenter() {
    if (SceneObject* nearest = NearestEntry()) CenterOn(&nearest->transform());
}

void ScrollList::MoveBy(Vector2 delta) {
    Transform* c = contentTransform();
    if (!c) return;
    const Vector2 d = Masked(delta);
    c->SetPosition(c->position() + Vector3(d.x, d.y, 0));
}

void ScrollList::Awake() {
    WidgetCollider::Ensure(sceneObject());
    UIEvents::EnsureRunning();
}

void ScrollList::Update() {
    if (!_springing || _dragging) return;
    Transform* c = contentTransform();
    if (!c) {
        _springing = false;
        return;
    }
    // Exponential easing makes progress depend on elapsed time, not frame count: at strength 8,
    // 0.1 s covers about 55% of the way, in one frame or several.
    const float t = 1 - std::exp(-springStrength * Time::unscaledDeltaTime);
    Vector3 p = Vector3::LerpUnclamped(c->localPosition(), _springTarget, t);
    // The easing alone only approaches the target, so the last stretch is a jump onto it.
    if ((p - _springTarget).magnitude() <= settleDistance) {
        c->SetLocalPosition(_springTarget);
        // Cleared before the handlers run, so one of them can call CenterOn and start a new
        // spring.
        _springing = false;
        onCenterFinished.Invoke(_centered.get());
        return;
    }
    c->SetLocalPosition(p);
}

// Ends the drag without reporting it; a later OnTouchDragEnd then returns at its guard. A spring
// in progress keeps its flag and target.
void ScrollList::OnDisable() { _dragging = false; }

void ScrollList::OnTouchDragStart() {
    _dragging = true;
    // The interrupted spring never reaches onCenterFinished, though _centered still names its
    // entry.
    _springing = false;
    onDragStarted.Invoke();
}

void ScrollList::OnTouchDrag(Vector2 delta) {
    if (_dragging) MoveBy(delta);
}

void ScrollList::OnTouchDragEnd() {
    if (!_dragging) return;
    _dragging = false;
    onDragFinished.Invoke();
    // Runs after the onDragFinished handlers, so the nearest entry is chosen from wherever they
    // left the content.
    if (centerOnChild) Recenter();
}
