/*
 * Lays out four alternative control panels on one screen, one per input mode. Each panel is an
 * object with its mode's input component, which first gets the shared signals, horn and gear
 * panels and then its own steering and pedal widgets. The widgets are written into the component's
 * fields, through which it reaches them later. Positions are widget centres in pixels, with x
 * growing to the right and y upwards from the parent's origin at the lower left of the screen. The
 * panels overlap, so they are hidden once they are complete.
 */
#include "content/ui/DriverPanels.h"

#include <string>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Tag.h"
#include "platform/ui/WidgetCollider.h"
#include "vehicle/AxisPlayerInput.h"
#include "vehicle/ButtonPlayerInput.h"
#include "vehicle/TiltPlayerInput.h"
#include "vehicle/WheelPlayerInput.h"

namespace {

constexpr int kButton = 96;  // pedal and steering buttons, pixels square
constexpr int kGear = 64;    // gear buttons
constexpr int kMargin = 24;

SceneObject* Place(const std::string& name, Transform* parent, float x, float y) {
    SceneObject* o = SceneObject::Create(name, parent);
    o->transform().SetLocalPosition({x, y, 0});
    return o;
}

Sprite* AddSprite(SceneObject* o, const std::string& sprite, int w, int h, int depth = 1) {
    auto* s = o->AddComponent<Sprite>();
    s->spriteName = sprite;
    s->width = w;
    s->height = h;
    s->depth = depth;
    return s;
}

Label* AddLabel(SceneObject* o, const std::string& text, int size, int w, int h) {
    auto* l = SceneObject::Create("Label", &o->transform())->AddComponent<Label>();
    l->width = w;
    l->height = h;
    l->depth = 3;
    l->SetFontSize(size);
    l->SetText(text);
    return l;
}

// A pressable sprite with a label, a touch area and a Tag; click calls onClick when given.
SceneObject* MakeButton(const std::string& name, Transform* parent, float x, float y, int size,
                        const std::string& sprite, const std::string& text, std::function<void()> onClick = {},
                        const Object* owner = nullptr) {
    // The position is relative to the parent, so buttons inside a gear panel use offsets from that
    // panel's centre. Without an onClick the button is still pressable, but nothing is attached to
    // its click. The label's font is a third of the size: 32 for a 96 pixel button, 21 for a 64
    // pixel one.
    SceneObject* o = Place(name, parent, x, y);
    AddSprite(o, sprite, size, size, 2);
    auto* b = o->AddComponent<Button>();
    if (onClick) b->onClick.Add(std::move(onClick), owner);
    WidgetCollider::Ensure(*o);
    o->AddComponent<Tag>();
    AddLabel(o, text, size / 3, size, size);
    return o;
}

// What every mode shares: turn signals and horn at the top, the gear panels at the bottom
// middle.
void LayOutCommon(PlayerInput& p, int width, int height) {
    Transform* root = &p.transform();
    // The widget's centre lies half a button inside the margin: on a screen 720 high, 720 - 24 -
    // 48 = 648.
    const float top = static_cast<float>(height - kMargin - kButton / 2);
    // The callbacks hold the panel by reference, so they must not run after the panel is gone.
    p.DirLeft = MakeButton("DirLeft", root, kMargin + kButton / 2.0f, top, kButton, "Arrow_Left", "",
                           [&p] { p.OnDirLeft(); }, &p);
    p.DirRight = MakeButton("DirRight", root, width - kMargin - kButton / 2.0f, top, kButton, "Arrow_Right", "",
                            [&p] { p.OnDirRight(); }, &p);
    // The horn gets no click callback; the panel is only handed the object.
    p.Horn = MakeButton("Horn", root, kMargin + kButton * 1.75f, top, kButton, "Horn", "");

    const float cx = width / 2.0f;
    const float gy = kMargin + kGear / 2.0f;
    SceneObject* automatic = Place("Automatic", root, cx, gy);
    AddSprite(automatic, "Gear_Auto", kGear * 2, kGear);
    AddLabel(automatic, "AUTO", kGear / 3, kGear * 2, kGear);

    // The three gear panels share one centre, so no more than one should be active at a time.
    SceneObject* semi = Place("SemiAuto", root, cx, gy);
    p.SemiautoDrive = MakeButton("Drive", &semi->transform(), -kGear * 0.6f, 0, kGear, "Empty", "D",
                                 [&p] { p.OnDrive(); }, &p);
    p.SemiautoReverse = MakeButton("Reverse", &semi->transform(), kGear * 0.6f, 0, kGear, "Empty", "R",
                                   [&p] { p.OnReverse(); }, &p);

    SceneObject* manual = Place("Manual", root, cx, gy);
    // Runs one step past the forward gears, and that last step makes reverse. Gears therefore
    // holds gear i + 1 at index i, with reverse at the end.
    for (int i = 0; i <= PlayerInput::kWindowGears; ++i) {
        const bool reverse = i == PlayerInput::kWindowGears;
        // Subtracting 2.5 centres six buttons: with a pitch of 64 * 1.1 = 70.4 they run from -176
        // to +176. A different kWindowGears needs a different offset here. The buttons share one
        // callback without an argument, so the click itself does not tell which gear was pressed.
        SceneObject* b = MakeButton(reverse ? "GearR" : "Gear" + std::to_string(i + 1), &manual->transform(),
                                    (static_cast<float>(i) - 2.5f) * kGear * 1.1f, 0, kGear, "Empty",
                                    reverse ? "R" : std::to_string(i + 1), [&p] { p.OnGear(); }, &p);
        // Marks reverse with -1; the forward buttons keep the value their Tag starts with.
        if (reverse) b->GetComponent<Tag>()->IntValue = -1;
        p.Gears.push_back(b);
    }
    p.Gearboxes = {automatic, semi, manual};
    for (const Ref<SceneObject>& box : p.Gearboxes) box->SetActive(false);
}

template <class Mode>
Mode* MakePanel(const char* name, Transform* parent, int width, int height) {
    // The component must exist before the layout runs, because LayOutCommon fills its fields and
    // parents the widgets to its transform. Mode has to derive from PlayerInput.
    SceneObject* o = SceneObject::Create(name, parent);
    auto* panel = o->AddComponent<Mode>();
    LayOutCommon(*panel, width, height);
    return panel;
}

void AddPedals(PedalPlayerInput& p, int width) {
    // Places the pedals from the right edge: on a screen 1280 wide the accelerator is centred at x
    // 1208 and the brake at 1092.8, which leaves 19.2 pixels between them. The accelerator also
    // sits 28.8 pixels higher.
    const float y = kMargin + kButton / 2.0f;
    p.AccelObject = MakeButton("Accelerator", &p.transform(), width - kMargin - kButton / 2.0f, y + kButton * 0.3f,
                               kButton, "Pedal_Accelerator", "");
    p.BrakeObject = MakeButton("Brake", &p.transform(), width - kMargin - kButton * 1.7f, y, kButton, "Pedal_Brake", "");
}

Slider* MakeSlider(const std::string& name, Transform* parent, float x, float y, int w, int h, bool vertical) {
    SceneObject* o = Place(name, parent, x, y);
    AddSprite(o, "Slider_Back", w, h);
    auto* slider = o->AddComponent<Slider>();
    SceneObject* thumb = Place("Thumb", &o->transform(), 0, 0);
    // The thumb is a square as wide as the slider's short side, 48 pixels for both the 320 x 48
    // and the 48 x 240 slider.
    AddSprite(thumb, "Slider_Thumb", vertical ? w : h, vertical ? w : h, 2);
    slider->thumb = thumb;
    slider->fillDirection = vertical ? ProgressBar::FillDirection::BottomToTop : ProgressBar::FillDirection::LeftToRight;
    slider->SetValue(0.5f, false);
    return slider;
}

}  // namespace

PlayerInput* DriverPanels::ForMode(int mode) const {
    // The numbers must stay in step with the InputMode values. Callers have to expect null, both
    // for an unknown mode and for panels that were never built.
    switch (mode) {
        case 0:
            return axis;
        case 1:
            return buttons;
        case 2:
            return tilt;
        case 3:
            return wheel;
        default:
            return nullptr;
    }
}

DriverPanels DriverPanels::Build(Transform* parent, int width, int height) {
    DriverPanels panels;
    const float low = kMargin + kButton / 2.0f;

    panels.axis = MakePanel<AxisPlayerInput>("AxisInput", parent, width, height);
    // Spans x 24 to 344. The manual gears reach 208 pixels left of the screen's middle at the same
    // height, so the two overlap on screens narrower than 1104 pixels.
    panels.axis->Steering = MakeSlider("Steering", &panels.axis->transform(), kMargin + 160.0f, low, 320, 48, false);
    panels.axis->Accelerator =
        MakeSlider("Accelerator", &panels.axis->transform(), width - kMargin - 24.0f, low + 90.0f, 48, 240, true);
    panels.axis->SteerObject = &panels.axis->Steering->sceneObject();
    panels.axis->AccelObject = &panels.axis->Accelerator->sceneObject();

    panels.buttons = MakePanel<ButtonPlayerInput>("ButtonInput", parent, width, height);
    panels.buttons->SteerLeftObject =
        MakeButton("SteerLeft", &panels.buttons->transform(), kMargin + kButton / 2.0f, low, kButton, "Steer_Left", "");
    panels.buttons->SteerRightObject = MakeButton("SteerRight", &panels.buttons->transform(),
                                                  kMargin + kButton * 1.7f, low, kButton, "Steer_Right", "");
    AddPedals(*panels.buttons, width);

    panels.tilt = MakePanel<TiltPlayerInput>("TiltInput", parent, width, height);
    AddPedals(*panels.tilt, width);

    panels.wheel = MakePanel<WheelPlayerInput>("WheelInput", parent, width, height);
    SceneObject* wheel = Place("SteeringWheel", &panels.wheel->transform(), kMargin + 110.0f, kMargin + 110.0f);
    AddSprite(wheel, "Steering_Wheel", 200, 200, 2);
    // The wheel is a plain sprite rather than a MakeButton button, so its touch area is added
    // here.
    WidgetCollider::Ensure(*wheel);
    panels.wheel->WheelObject = wheel;
    AddPedals(*panels.wheel, width);

    // The casts give the list one element type, since the four panels are of different classes.
    for (PlayerInput* p : {static_cast<PlayerInput*>(panels.axis), static_cast<PlayerInput*>(panels.buttons),
                           static_cast<PlayerInput*>(panels.tilt), static_cast<PlayerInput*>(panels.wheel)})
        p->Show(false);
    return panels;
}
