/*
 * Turns presses, drags and taps into touches queued in InputFeed, after finding a screen point and
 * making sure the dispatch runs. Calls return before anything has been touched: true means the
 * touches were queued, not that the object got them. Points are taken at the time of the call, so
 * an object that moves before the frames run may be missed. RunUntilIdle plays the queue, while
 * Click goes round it and calls the receivers directly.
 */
#include "platform/ui/UIScript.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/input/InputFeed.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TouchReceiver.h"
#include "platform/ui/UIEvents.h"
#include "platform/ui/Widget.h"
#include "platform/ui/WidgetCollider.h"

bool UIScript::ScreenPoint(const SceneObject& object, Vector2& out) {
    if (const auto* c = object.GetComponent<WidgetCollider>()) {
        Rect r = c->localRect();
        // A collider without area falls through to the widget's centre.
        if (r.width > 0 && r.height > 0) {
            out = Vector2(object.transform().TransformPoint({r.center().x, r.center().y, 0}));
            return true;
        }
    }
    if (const auto* w = object.GetComponent<Widget>()) {
        out = Vector2(w->worldCenter());
        return true;
    }
    return false;
}

bool UIScript::Tap(const SceneObject& object, int fingerId) {
    Vector2 p;
    if (!ScreenPoint(object, p)) return false;
    TapAt(p, fingerId);
    return true;
}

void UIScript::TapAt(Vector2 point, int fingerId) {
    UIEvents::EnsureRunning();
    InputFeed::Tap(point, fingerId);
}

bool UIScript::Press(const SceneObject& object, int fingerId) {
    Vector2 p;
    if (!ScreenPoint(object, p)) return false;
    UIEvents::EnsureRunning();
    InputFeed::TouchBegin(fingerId, p);
    return true;
}

void UIScript::Release(int fingerId) { InputFeed::TouchEnd(fingerId); }

bool UIScript::Drag(const SceneObject& object, Vector2 delta, int steps, int fingerId) {
    Vector2 p;
    if (!ScreenPoint(object, p)) return false;
    UIEvents::EnsureRunning();
    InputFeed::Swipe(fingerId, p, p + delta, steps);
    return true;
}

bool UIScript::MoveSlider(const Slider& slider, float value, int steps, int fingerId) {
    UIEvents::EnsureRunning();
    // The current value is read now, but the touches play later: run frames between two moves of
    // one slider, or the second starts from the old value.
    InputFeed::Swipe(fingerId, slider.PointOf(slider.value()), slider.PointOf(value), steps);
    return true;
}

bool UIScript::DragListTo(const ScrollList& list, const SceneObject& entry, int steps, int fingerId) {
    Vector2 start;
    if (!ScreenPoint(list.sceneObject(), start) && !ScreenPoint(entry, start)) return false;
    // The way the finger must go: with the view's centre at x 400 and the entry at 250, it moves
    // 150 to the right. The axis the list does not scroll along is then zeroed.
    Vector2 delta = Vector2(list.viewCenter() - entry.transform().position());
    if (list.movement == ScrollList::Movement::Horizontal) delta.y = 0;
    if (list.movement == ScrollList::Movement::Vertical) delta.x = 0;
    UIEvents::EnsureRunning();
    steps = std::max(1, steps);
    InputFeed::TouchBegin(fingerId, start);
    // A short way still has to pass the drag threshold: go past and come back.
    const float threshold = UIEvents::dragThreshold * 3;
    // Moves take frames 1, 2 and so on, and the lift takes the one after the last: 5 steps with
    // the detour move in frames 1 to 6 and lift in 7.
    int frame = 1;
    if (delta.magnitude() < threshold) {
        Vector2 axis = list.movement == ScrollList::Movement::Vertical ? Vector2::up : Vector2::right;
        // With a drag threshold of 5 the limit here is 15, so a way of 4 first goes to 19 and the
        // steps then lead back to 4.
        InputFeed::TouchMove(fingerId, start + delta + axis * threshold, frame++);
    }
    for (int i = 1; i <= steps; ++i)
        InputFeed::TouchMove(fingerId, start + delta * (static_cast<float>(i) / steps), frame++);
    InputFeed::TouchEnd(fingerId, frame);
    return true;
}

void UIScript::Click(SceneObject& object) {
    // Receivers are gathered before any is called, since a click may add or destroy components of
    // this object. Each is then fetched again through its Ref and skipped when gone or disabled.
    std::vector<Ref<Component>> receivers;
    for (const auto& c : object.components())
        if (dynamic_cast<TouchReceiver*>(c.get())) receivers.emplace_back(c.get());
    for (auto& r : receivers)
        if (Component* c = r.get(); c && c->isActiveAndEnabled()) dynamic_cast<TouchReceiver*>(c)->OnTouchClick();
}

int UIScript::RunUntilIdle(float dt, int maxFrames) {
    int frames = 0;
    // A finger left down by Press also keeps this going, so without a Release it runs all
    // maxFrames.
    while (frames < maxFrames && (InputFeed::PendingCount() > 0 || Input::touchCount() > 0)) {
        Engine::Frame(dt);
        ++frames;
    }
    return frames;
}
