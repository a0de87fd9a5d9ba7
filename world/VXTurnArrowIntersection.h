#pragma once
#include <array>
#include <cstdint>

#include "platform/engine/Ref.h"
#include "world/VXCell.h"
#include "world/VXSides.h"

class SceneObject;

// A junction that picks its route arrow from a table: for each kind of turn, up to two arrows
// tried in order, each taken only when a given other road of the junction is there (seen from
// the entry: the road to the left, straight on or to the right). The overpass, four-lane and
// right-turn junctions are this class with their own tables; a turn back picks nothing.
class VXTurnArrowIntersection : public VXCell {
public:
    enum class Arrow : std::uint8_t { None, RightOn, RightOff, LeftOn, LeftOff, StraightL, StraightR, Plain };
    // `arrow` when the road `needs` is there; needs None: always (the plain cell's arrows).
    struct Choice {
        VXSides::Turn needs = VXSides::Turn::None;
        Arrow arrow = Arrow::None;
    };
    // Indexed by turn: 0 left, 1 straight on, 2 right.
    using Table = std::array<std::array<Choice, 2>, 3>;

    static const Table kOverpass;  // "Off" arrows skip a road that goes straight on
    static const Table kFourLane;
    static const Table kRightTurn;  // its own arrows for right turns only

    Ref<SceneObject> RightOn, RightOff, LeftOn, LeftOff, StraightL, StraightR;

    explicit VXTurnArrowIntersection(const Table& table) : _table(&table) {}

    void ShowDirectionArrow(VXDirection cellentry, VXDirection cellexit) override;
    // The arrow the table picks, none when it picks nothing (the plain arrows are made on first use).
    SceneObject* Pick(VXDirection cellentry, VXDirection cellexit);

private:
    SceneObject* ArrowObject(Arrow a, VXDirection cellentry, VXDirection cellexit);

    const Table* _table;
};
