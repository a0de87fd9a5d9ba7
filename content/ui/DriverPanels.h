#pragma once

class AxisPlayerInput;
class ButtonPlayerInput;
class PlayerInput;
class TiltPlayerInput;
class Transform;
class WheelPlayerInput;

// The driver's panels of the world scene's layout, one per input mode, each with its turn
// signals, horn and the three gear panels (automatic, semi-automatic with drive and reverse,
// manual with five forward buttons and reverse), laid out on a screen of width x height
// interface pixels. All are made hidden; the in-game controller shows the one of the player's
// input mode.
struct DriverPanels {
    AxisPlayerInput* axis = nullptr;      // two sliders
    ButtonPlayerInput* buttons = nullptr;  // four buttons
    TiltPlayerInput* tilt = nullptr;      // tilt steering, pedal buttons
    WheelPlayerInput* wheel = nullptr;    // steering wheel, pedal buttons

    // The panel of an InputMode value (eAxis 0, eButtons 1, eTilt 2, eWheel 3); none for
    // another value.
    PlayerInput* ForMode(int mode) const;

    static DriverPanels Build(Transform* parent, int width, int height);
};
