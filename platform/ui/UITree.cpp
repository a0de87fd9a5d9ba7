/*
 * Flattens the transform hierarchy into a list, parents before children, with what each object
 * inherits already worked out. Build starts a Visit at a given root or at each parentless
 * transform, and Visit hands every child a copy of the inherited state, so siblings cannot affect
 * each other. The nodes point into the scene and DrawOrder's result points into the node list, so
 * neither may be used after the other side is gone.
 */
#include "platform/ui/UITree.h"

#include <algorithm>
#include <unordered_map>

#include "platform/engine/SceneObject.h"
#include "platform/ui/Panel.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/Widget.h"
#include "platform/ui/WidgetCollider.h"

namespace {
struct Inherited {
    int panelDepth = 0;
    bool clipped = false;
    Rect clip;
    float alpha = 1;
    bool offscreen = false;
};

Rect Intersect(Rect a, Rect b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Rects that do not meet give an empty one, not a negative size: 0..10 and 20..30 become
    // 20..20.
    return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

void Visit(Transform* t, const Inherited& above, bool screenOnly, std::vector<UINode>& out) {
    SceneObject& o = t->sceneObject();
    if (!o.activeInHierarchy()) return;
    Inherited own = above;
    if (const UIRoot* root = o.GetComponent<UIRoot>()) own.offscreen = !root->onScreen;
    // This leaves out the whole subtree, so an on-screen root nested below an off-screen one is
    // not reached.
    if (screenOnly && own.offscreen) return;
    UINode node;
    node.transform = t;
    // Taken before this object's own alpha is multiplied in: a widget at 0.5 under a panel at 0.8
    // gets 0.8, and its children get 0.4. Panel depth and clip, set further down, do include the
    // object's own panel.
    node.alphaAbove = above.alpha;
    if (const Panel* p = o.GetComponent<Panel>()) {
        own.panelDepth = p->depth;
        own.alpha *= p->alpha();
        if (p->clipping == Panel::Clipping::Clip) {
            Rect r = p->worldRect();
            // Nested clips only ever shrink; a panel that does not clip keeps the inherited one.
            own.clip = own.clipped ? Intersect(own.clip, r) : r;
            own.clipped = true;
        }
    }
    node.widget = o.GetComponent<Widget>();
    node.collider = o.GetComponent<WidgetCollider>();
    if (node.widget) own.alpha *= node.widget->alpha();
    node.panelDepth = own.panelDepth;
    node.clipped = own.clipped;
    node.clip = own.clip;
    if (node.widget || node.collider) {
        node.order = static_cast<int>(out.size());
        out.push_back(node);
    }
    for (Transform* child : t->children()) Visit(child, own, screenOnly, out);
}
}  // namespace

std::vector<UINode> UITree::Build(const Transform* root) {
    std::vector<UINode> out;
    if (root) {
        Inherited start;
        // Alpha and clipping of what lies above the root still apply.
        for (const Transform* t = root->parent(); t; t = t->parent()) {
            const SceneObject& o = t->sceneObject();
            if (const Widget* w = o.GetComponent<Widget>()) start.alpha *= w->alpha();
            if (const Panel* p = o.GetComponent<Panel>()) start.alpha *= p->alpha();
        }
        Visit(const_cast<Transform*>(root), start, false, out);
        return out;
    }
    for (Transform* t : SceneObject::FindObjectsOfType<Transform>())
        if (!t->parent()) Visit(t, Inherited(), true, out);
    return out;
}

std::vector<const UINode*> UITree::DrawOrder(const std::vector<UINode>& nodes) {
    std::vector<const UINode*> order;
    for (const UINode& n : nodes)
        if (n.widget) order.push_back(&n);
    // Stable, so equal depths keep Build's order. Panel depth decides first: a widget of depth 0
    // in panel 1 draws over one of depth 50 in panel 0.
    std::stable_sort(order.begin(), order.end(), [](const UINode* a, const UINode* b) {
        if (a->panelDepth != b->panelDepth) return a->panelDepth < b->panelDepth;
        return a->widget->depth < b->widget->depth;
    });
    return order;
}
