#pragma once
#include "platform/math/Vector2.h"
#include "platform/render/Screen.h"

// The part of the screen where a drag turns the view (the middle three fifths across, from 40 %
// up to four fifths up), and the pixels of a half turn: 180 degrees per three fifths of the
// screen's width. Both touch-driven cameras use them.
struct LookArea {
    static bool Contains(Vector2 p) {
        const int fifthW = Screen::width / 5, fifthH = Screen::height / 5;
        const int bottom = static_cast<int>(0.4f * static_cast<float>(Screen::height) + 0.5f);
        return p.x > fifthW && p.x < 4 * fifthW && p.y > bottom && p.y < 4 * fifthH;
    }
    static float HalfTurnPixels() {
        const int fifthW = Screen::width / 5;
        return static_cast<float>(4 * fifthW - fifthW);
    }
    static constexpr float kDefaultHalfTurnPixels = 768.0f;
};
