#include "platform/ui/Grid.h"

#include <algorithm>

#include "platform/engine/SceneObject.h"

std::vector<Transform*> Grid::GetChildList() const {
    std::vector<Transform*> out;
    for (Transform* child : transform().children()) {
        const SceneObject& o = child->sceneObject();
        if (o.IsDestroyPending()) continue;
        if (hideInactive && !o.activeSelf()) continue;
        out.push_back(child);
    }
    if (sorting == Sorting::Alphabetic)
        std::stable_sort(out.begin(), out.end(), [](const Transform* a, const Transform* b) {
            return a->sceneObject().name < b->sceneObject().name;
        });
    return out;
}

void Grid::Reposition() {
    repositionNow = false;
    const auto children = GetChildList();
    for (std::size_t i = 0; i < children.size(); ++i) {
        const int n = static_cast<int>(i);
        int col, row;
        if (arrangement == Arrangement::Horizontal) {
            col = maxPerLine > 0 ? n % maxPerLine : n;
            row = maxPerLine > 0 ? n / maxPerLine : 0;
        } else {
            row = maxPerLine > 0 ? n % maxPerLine : n;
            col = maxPerLine > 0 ? n / maxPerLine : 0;
        }
        Vector3 p = children[i]->localPosition();
        children[i]->SetLocalPosition({col * cellWidth, -row * cellHeight, p.z});
    }
    onReposition.Invoke();
}

void Grid::Update() {
    if (repositionNow) Reposition();
}
