/*
 * Chooses a junction's route arrow by walking a row of conditions. ShowDirectionArrow asks Pick,
 * which turns entry and exit into a row number and takes the first choice in that row of the
 * constructor's table whose required road is an exit. ArrowObject then maps the choice to a scene
 * object, and the result, null included, goes to ActivateArrow.
 */
#include "world/VXTurnArrowIntersection.h"

#include "platform/engine/SceneObject.h"

namespace {

using Turn = VXSides::Turn;
using Arrow = VXTurnArrowIntersection::Arrow;

int TurnIndex(Turn t) {
    switch (t) {
        case Turn::Left:
            return 0;
        case Turn::Straight:
            return 1;
        case Turn::Right:
            return 2;
        default:
            return -1;
    }
}

VXDirection RoadOf(Turn t, VXDirection entry) {
    switch (t) {
        case Turn::Left:
            return VXSides::LeftOf(entry);
        case Turn::Straight:
            return VXSides::StraightOf(entry);
        case Turn::Right:
            return VXSides::RightOf(entry);
        default:
            return VXNone;
    }
}

}  // namespace

// Order decides: with all roads present a left turn matches Straight first and gives LeftOff; with
// no road straight on it falls through to Right and gives LeftOn.
const VXTurnArrowIntersection::Table VXTurnArrowIntersection::kOverpass{{
    {{{Turn::Straight, Arrow::LeftOff}, {Turn::Right, Arrow::LeftOn}}},
    {{{Turn::Left, Arrow::StraightL}, {Turn::Right, Arrow::StraightR}}},
    {{{Turn::Straight, Arrow::RightOff}, {Turn::Left, Arrow::RightOn}}},
}};

// The left and right rows test the roads in the opposite order to kOverpass, so a left turn with
// all roads present gives LeftOn here.
const VXTurnArrowIntersection::Table VXTurnArrowIntersection::kFourLane{{
    {{{Turn::Right, Arrow::LeftOn}, {Turn::Straight, Arrow::LeftOff}}},
    {{{Turn::Left, Arrow::StraightL}, {Turn::Right, Arrow::StraightR}}},
    {{{Turn::Left, Arrow::RightOn}, {Turn::Straight, Arrow::RightOff}}},
}};

const VXTurnArrowIntersection::Table VXTurnArrowIntersection::kRightTurn{{
    {{{Turn::None, Arrow::Plain}, {}}},
    {{{Turn::None, Arrow::Plain}, {}}},
    {{{Turn::Left, Arrow::RightOn}, {Turn::Straight, Arrow::RightOff}}},
}};

SceneObject* VXTurnArrowIntersection::ArrowObject(Arrow a, VXDirection cellentry, VXDirection cellexit) {
    switch (a) {
        case Arrow::RightOn:
            return RightOn.get();
        case Arrow::RightOff:
            return RightOff.get();
        case Arrow::LeftOn:
            return LeftOn.get();
        case Arrow::LeftOff:
            return LeftOff.get();
        case Arrow::StraightL:
            return StraightL.get();
        case Arrow::StraightR:
            return StraightR.get();
        case Arrow::Plain:
            return PlainArrow(cellentry, cellexit);
        default:
            return nullptr;
    }
}

SceneObject* VXTurnArrowIntersection::Pick(VXDirection cellentry, VXDirection cellexit) {
    const int turn = TurnIndex(VXSides::TurnOf(cellentry, cellexit));
    // Must come before the cast below, which would make -1 a huge index.
    if (turn < 0) return nullptr;
    for (const Choice& c : (*_table)[static_cast<std::size_t>(turn)]) {
        // An unused entry also has needs None, so its arrow is what tells it from an unconditional
        // choice.
        if (c.arrow == Arrow::None) break;
        if (c.needs == Turn::None || IsExit(RoadOf(c.needs, cellentry))) return ArrowObject(c.arrow, cellentry, cellexit);
    }
    return nullptr;
}

void VXTurnArrowIntersection::ShowDirectionArrow(VXDirection cellentry, VXDirection cellexit) {
    ActivateArrow(Pick(cellentry, cellexit));
}
