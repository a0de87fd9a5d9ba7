/*
 * Turns the sampled touches of each frame into press, drag, release and click calls on the
 * receivers of interface objects. A touch that begins is matched to the topmost collider under it,
 * and that object stays the finger's target until the finger lifts, wherever it moves. The finger
 * records and the last hit live in one shared state, which the UIEvents queries read, also from
 * inside handlers. Handlers may destroy objects or change the interface, so objects are held by
 * Ref and the interface tree is rebuilt after handlers have run. EnsureRunning must be called once
 * for dispatch to happen.
 */
#include "platform/ui/UIEvents.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineSystem.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/SettingsReset.h"
#include "platform/input/Input.h"
#include "platform/ui/TouchReceiver.h"
#include "platform/ui/UITree.h"
#include "platform/ui/Widget.h"
#include "platform/ui/WidgetCollider.h"

namespace {
const SettingsReset kInterfaceSettings(UIEvents::dragThreshold);

// A finger that is down. `pressed` is empty when the touch began over nothing or the object has
// since gone; its moves then reach nobody.
struct FingerState {
    int finger = 0;
    Ref<SceneObject> pressed;
    Vector2 start;
    bool dragStarted = false;
};

// lastHit changes when a touch begins or ends, not while it moves; the positions and the id follow
// moves too.
struct DispatchState {
    std::vector<FingerState> fingers;
    Ref<SceneObject> lastHit;
    Vector3 lastHitPoint;
    Vector2 lastTouchPosition;
    int currentTouchId = -1;
};

DispatchState& S() {
    static DispatchState* s = new DispatchState();
    return *s;
}

int RaycastDepth(const UINode& node) {
    if (node.widget) return node.widget->depth;
    // A collider without a widget sits at the depth of the lowest widget below it.
    auto widgets = node.transform->sceneObject().GetComponentsInChildren<Widget>();
    // Stays 0 when there is no widget below either.
    int depth = 0;
    bool any = false;
    for (const Widget* w : widgets) {
        depth = any ? std::min(depth, w->depth) : w->depth;
        any = true;
    }
    return depth;
}

// Picks the collider on top at a point. Keys compare panel depth first, then widget depth, then
// tree order, so (1, 0, 0) beats (0, 50, 9); on equal keys the earlier node stays.
SceneObject* RaycastIn(const std::vector<UINode>& nodes, Vector2 p) {
    const UINode* best = nullptr;
    std::tuple<int, int, int> bestKey{};
    for (const UINode& node : nodes) {
        if (!node.collider || !node.collider->isActiveAndEnabled()) continue;
        if (node.clipped &&
            !(p.x >= node.clip.xMin() && p.x <= node.clip.xMax() && p.y >= node.clip.yMin() && p.y <= node.clip.yMax()))
            continue;
        // A widget faded out almost fully lets touches through to what lies behind: 0.5 above it
        // times its own 0.001 is 0.0005, below the limit.
        if (node.widget && (!node.widget->isActiveAndEnabled() || node.alphaAbove * node.widget->alpha() <= 0.001f))
            continue;
        if (!node.collider->Contains(p)) continue;
        std::tuple<int, int, int> key{node.panelDepth, RaycastDepth(node), node.order};
        if (!best || key > bestKey) {
            best = &node;
            bestKey = key;
        }
    }
    return best ? &best->transform->sceneObject() : nullptr;
}

// The live receivers of an object, taken before any of them runs.
std::vector<Ref<Component>> ReceiversOf(SceneObject* o) {
    std::vector<Ref<Component>> out;
    if (!o) return out;
    for (const auto& c : o->components())
        if (dynamic_cast<TouchReceiver*>(c.get())) out.emplace_back(c.get());
    return out;
}

// Checks each receiver just before its call, since an earlier one may have destroyed or disabled
// it. ReceiversOf also lists disabled components; they are dropped here.
template <class F>
void Send(const std::vector<Ref<Component>>& receivers, F&& f) {
    for (const auto& ref : receivers) {
        Component* c = ref.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        f(*dynamic_cast<TouchReceiver*>(c));
    }
}

bool DragsAtOnce(SceneObject* o) {
    bool any = false;
    Send(ReceiversOf(o), [&](TouchReceiver& r) { any = any || r.DragsAtOnce(); });
    return any;
}

// Drags also reach the nearest receiver above that takes its children's drags (a scroll list),
// unless the pressed object follows the finger itself (a slider).
std::vector<Ref<Component>> DragReceivers(SceneObject* o) {
    // The object's own receivers come first, then those of one ancestor at most. The list is made
    // anew for each drag step, so a receiver enabled or an object moved to another parent midway
    // changes who gets the rest.
    auto out = ReceiversOf(o);
    if (!o || DragsAtOnce(o)) return out;
    for (Transform* t = o->transform().parent(); t; t = t->parent()) {
        bool found = false;
        for (const auto& c : t->sceneObject().components()) {
            auto* r = dynamic_cast<TouchReceiver*>(c.get());
            if (r && r->TakesDragsFromChildren() && c->isActiveAndEnabled()) {
                out.emplace_back(c.get());
                found = true;
            }
        }
        if (found) break;
    }
    return out;
}

class UISystem final : public EngineSystem {
public:
    UISystem() : EngineSystem(SystemOrder::Interface) {}

    void SampleInput() override {
        const std::vector<Touch>& touches = Input::touches();
        if (touches.empty() && S().fingers.empty()) return;
        std::vector<UINode> nodes;
        bool built = false;
        auto raycast = [&](Vector2 p) {
            // Handlers may change the interface: the tree is taken again after each one ran.
            if (!built) {
                nodes = UITree::Build();
                built = true;
            }
            return RaycastIn(nodes, p);
        };
        // Loops over a copy, so handlers that affect the input list can't disturb the loop.
        for (const Touch& touch : std::vector<Touch>(touches)) {
            if (touch.phase == TouchPhase::Stationary) continue;
            DispatchState& s = S();
            s.currentTouchId = touch.fingerId;
            s.lastTouchPosition = touch.position;
            s.lastHitPoint = {touch.position.x, touch.position.y, 0};
            auto finger = std::find_if(s.fingers.begin(), s.fingers.end(),
                                       [&](const FingerState& f) { return f.finger == touch.fingerId; });
            if (touch.phase == TouchPhase::Began) {
                SceneObject* hit = raycast(touch.position);
                s.lastHit = hit;
                // A finger that begins again without having ended loses its old record; the object
                // pressed before gets no release call.
                if (finger != s.fingers.end()) s.fingers.erase(finger);
                // Recorded before the press calls, so PressedObject already answers inside those
                // handlers.
                s.fingers.push_back({touch.fingerId, hit, touch.position, false});
                if (hit) {
                    Send(ReceiversOf(hit), [](TouchReceiver& r) { r.OnTouchPress(true); });
                    built = false;
                }
                continue;
            }
            // Touches whose beginning was not seen, for example after a reset, are ignored.
            if (finger == s.fingers.end()) continue;
            SceneObject* pressed = finger->pressed.get();
            if (touch.phase == TouchPhase::Moved) {
                if (!pressed) continue;
                if (!finger->dragStarted) {
                    Vector2 total = touch.position - finger->start;
                    // Squared lengths avoid a root, and the threshold itself is not enough: with a
                    // threshold of 10, a way of (6, 8) does not start a drag and (6, 9) does.
                    if (total.sqrMagnitude() > UIEvents::dragThreshold * UIEvents::dragThreshold ||
                        DragsAtOnce(pressed)) {
                        finger->dragStarted = true;
                        auto receivers = DragReceivers(pressed);
                        Send(receivers, [](TouchReceiver& r) { r.OnTouchDragStart(); });
                        // The first drag carries the whole way since the press, so nothing is lost
                        // to the threshold.
                        Send(receivers, [total](TouchReceiver& r) { r.OnTouchDrag(total); });
                        built = false;
                    }
                } else {
                    Send(DragReceivers(pressed), [&](TouchReceiver& r) { r.OnTouchDrag(touch.deltaPosition); });
                    built = false;
                }
                continue;
            }
            // Ended or cancelled.
            const FingerState state = *finger;
            s.fingers.erase(finger);
            SceneObject* over = raycast(touch.position);
            s.lastHit = over;
            if (!pressed) continue;
            // Drag end comes first, then release, then click. Each step checks the object again,
            // as the one before may have destroyed it.
            Ref<SceneObject> pressedRef(pressed);
            if (state.dragStarted) Send(DragReceivers(pressed), [](TouchReceiver& r) { r.OnTouchDragEnd(); });
            if (pressedRef) Send(ReceiversOf(pressedRef.get()), [](TouchReceiver& r) { r.OnTouchPress(false); });
            // A click needs a normal end, no drag and the same object on top at the point of
            // release; a cancelled touch gets only the release.
            if (pressedRef && touch.phase == TouchPhase::Ended && !state.dragStarted && over == pressedRef.get())
                Send(ReceiversOf(pressedRef.get()), [](TouchReceiver& r) { r.OnTouchClick(); });
            built = false;
        }
    }

    // Forgets fingers still down without sending them a release.
    void OnReset() override { S() = DispatchState(); }
};

UISystem* System() {
    static UISystem* system = new UISystem();
    return system;
}
}  // namespace

// Attaches the dispatcher on the first call; later calls do nothing, so any user of touches may
// call it.
void UIEvents::EnsureRunning() {
    static bool attached = false;
    if (attached) return;
    attached = true;
    Input::EnsureSampling();
    Engine::AddSystem(System());
}

// Builds the whole tree for each call, so many points in a row are costly.
SceneObject* UIEvents::Raycast(Vector2 point) { return RaycastIn(UITree::Build(), point); }

SceneObject* UIEvents::lastHit() { return S().lastHit.get(); }
Vector3 UIEvents::lastHitPoint() { return S().lastHitPoint; }
Vector2 UIEvents::lastTouchPosition() { return S().lastTouchPosition; }
int UIEvents::currentTouchId() { return S().currentTouchId; }

// Null means either that the finger is not down or that it went down over nothing.
SceneObject* UIEvents::PressedObject(int fingerId) {
    for (const FingerState& f : S().fingers)
        if (f.finger == fingerId) return f.pressed.get();
    return nullptr;
}
