#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/ui/HandlerList.h"

class Transform;

// Lays its children out in cells: the first at the grid's origin, the next one cell to the
// right (horizontal) or below (vertical), wrapping after maxPerLine cells when that is above 0.
// It lays out on its first frame and whenever Reposition runs (or, with repositionNow set, on
// the next frame).
class Grid : public Behaviour {
public:
    enum class Arrangement { Horizontal, Vertical };
    enum class Sorting { None, Alphabetic };

    Arrangement arrangement = Arrangement::Horizontal;
    Sorting sorting = Sorting::None;
    float cellWidth = 200;
    float cellHeight = 200;
    int maxPerLine = 0;
    bool hideInactive = true;  // inactive children take no cell
    bool repositionNow = false;
    HandlerList<> onReposition;

    // The children that take cells, in cell order.
    std::vector<Transform*> GetChildList() const;
    void Reposition();

    void Start() override { Reposition(); }
    void Update() override;
};
