/*
 * Connects the on-screen buttons to the truck in both directions: clicks go out through the bound
 * actions, and the truck's state comes back through SetGearbox, SetGear and SetDirLights.
 * SetGearbox has to run first, since SetGear and the gear buttons do nothing without a drivetrain.
 * A drivetrain index minus dt->first and _uigearstart gives the manual button, a sum that SetGear,
 * UpdateGears and ClutchWarning share.
 */
#include "vehicle/PlayerInput.h"

#include <algorithm>
#include <string>

#include "core/GearboxType.h"
#include "core/LocalPlayer.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventListener.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Tag.h"
#include "platform/ui/WidgetCollider.h"
#include "vehicle/Drivetrain.h"

const Color PlayerInput::kLit = Color::green;
const Color PlayerInput::kPlain = Color::white;
const Color PlayerInput::kWarn = Color::red;

namespace {
constexpr float kClutchWarningDelay = 1.0f;  // s the clutch must refuse before the warning
constexpr float kFlashStep = 0.1f;
constexpr int kFlashes = 10;
constexpr float kFlashHold = 0.5f;

Label* LabelOf(SceneObject* button) { return button ? button->GetComponentInChildren<Label>(true) : nullptr; }
}  // namespace

void PlayerInput::Start() {
    if (Horn) RegisterPress(Horn, [this](SceneObject& o, bool pressed) { OnHornPress(o, pressed); });
}

void PlayerInput::RegisterPress(const Ref<SceneObject>& object, std::function<void(SceneObject&, bool)> handler) {
    if (SceneObject* o = object.get()) EventListener::Get(*o)->onPress.Add(std::move(handler), this);
}

Drivetrain* PlayerInput::drivetrain() const {
    // An empty life means no owner was named, so the pointer is handed out unchecked; once a named
    // owner is dead the pointer may dangle, hence null.
    if (_drivetrainOwner && !_drivetrainOwner.alive()) return nullptr;
    return _drivetrain;
}

float PlayerInput::Sensitivity() const { return LocalPlayer::Instance().SSensitivity; }

void PlayerInput::Update() {
    const Drivetrain* dt = drivetrain();
    // First gear does not arm the warning. A refusal starting at 12.0 s sets the deadline to 13.0
    // s, and a clutch that bites before then resets it.
    if (dt && _gear > dt->first && dt->burnClutch) {
        if (_clutchWarningTime == -1.0f) {
            _clutchWarningTime = Time::time + kClutchWarningDelay;
        } else if (_clutchWarningTime > 0.0f && _clutchWarningTime < Time::time) {
            // 0 matches neither branch, so a continuing refusal starts no second routine.
            _clutchWarningTime = 0.0f;
            StartRoutine(ClutchWarning(_gear));
        }
    } else {
        _clutchWarningTime = -1.0f;
    }
}

Routine PlayerInput::ClutchWarning(int g) {
    const Drivetrain* dt = drivetrain();
    // Looked up once and kept as a Ref, because the label may be destroyed while the routine
    // waits. Gear first + 3 with a window start of 2 is button 1.
    Ref<Label> label = LabelOf(dt ? GearButton(g - dt->first - _uigearstart) : nullptr);
    // Ten steps of 0.1 s and the 0.5 s hold make about 1.5 s; the tenth step (i = 9) is green, so
    // the hold shows green. A gear change during the steps ends the loop at its next check.
    for (int i = 0; _gear == g;) {
        if (Label* l = label.get()) l->color = i % 2 == 0 ? kWarn : kLit;
        co_await Seconds{kFlashStep};
        if (++i == kFlashes) {
            co_await Seconds{kFlashHold};
            break;
        }
    }
    // Back to idle, so a clutch still refusing gets a fresh 1 s delay before the next flashing.
    _clutchWarningTime = -1.0f;
}

void PlayerInput::BindCallbacks(QVTools::Callback dirleft, QVTools::Callback dirright, QVTools::CallbackArg horn) {
    _DirLeftAction = std::move(dirleft);
    _DirRightAction = std::move(dirright);
    _HornAction = std::move(horn);
}

void PlayerInput::Show(bool show) { sceneObject().SetActive(show); }

void PlayerInput::ShowDirections(bool show) {
    if (SceneObject* o = DirLeft.get()) o->SetActive(show);
    if (SceneObject* o = DirRight.get()) o->SetActive(show);
}

void PlayerInput::ShowHorn(bool show) {
    if (SceneObject* o = Horn.get()) o->SetActive(show);
}

void PlayerInput::SetDirLights(bool left, bool right, bool on) {
    auto light = [](const Ref<SceneObject>& button, bool lit) {
        SceneObject* o = button.get();
        if (!o || !o->activeSelf()) return;
        // A button keeps its colour at rest as its default colour.
        if (auto* b = o->GetComponent<Button>())
            b->SetDefaultColor(lit ? kLit : kPlain);
        else if (auto* sprite = o->GetComponentInChildren<Sprite>(true))
            sprite->color = lit ? kLit : kPlain;
    };
    light(DirLeft, left && on);
    light(DirRight, right && on);
}

void PlayerInput::OnDirLeft() {
    if (_DirLeftAction) _DirLeftAction();
}

void PlayerInput::OnDirRight() {
    if (_DirRightAction) _DirRightAction();
}

void PlayerInput::OnHornPress(SceneObject&, bool pressed) {
    if (_HornAction) _HornAction(QVObject(pressed));
}

void PlayerInput::OnDrive() {
    if (_GearboxAction) _GearboxAction(QVObject::List({false, 1}));
}

void PlayerInput::OnReverse() {
    if (_GearboxAction) _GearboxAction(QVObject::List({false, -1}));
}

void PlayerInput::OnGear() {
    if (Button::current) OnGear(Button::current->sceneObject());
}

void PlayerInput::OnGear(SceneObject& button) {
    const Tag* tag = button.GetComponent<Tag>();
    const Drivetrain* dt = drivetrain();
    if (!tag || !_GearboxAction || !dt) return;
    // Tags count forward gears from 0: tag 2 asks for first + 2, the third gear.
    const int gear = tag->IntValue < 0 ? dt->firstReverse : tag->IntValue + dt->first;
    _GearboxAction(QVObject::List({true, gear}));
}

bool PlayerInput::PanelShown(std::size_t box) const {
    if (box >= Gearboxes.size()) return false;
    const SceneObject* panel = Gearboxes[box].get();
    return panel && panel->activeSelf();
}

SceneObject* PlayerInput::GearButton(int index) const {
    if (index < 0 || index >= static_cast<int>(Gears.size())) return nullptr;
    return Gears[static_cast<std::size_t>(index)].get();
}

void PlayerInput::EnableGearObject(SceneObject* button, bool engaged) {
    if (!button) return;
    if (Label* label = LabelOf(button)) label->color = engaged ? kLit : kPlain;
    if (auto* b = button->GetComponent<Button>()) b->SetNormalSprite(engaged ? "Gear_Knob" : "Empty");
}

void PlayerInput::SetGearbox(int box, Drivetrain* drive, const Object* owner) {
    _drivetrain = drive;
    _drivetrainOwner = owner ? owner->Life() : ObjectLife();
    if (Gearboxes.empty()) return;
    for (std::size_t i = 0; i < Gearboxes.size(); ++i)
        if (SceneObject* panel = Gearboxes[i].get()) panel->SetActive(static_cast<int>(i) == box);
    if (!drive) {
        _maxgears = 0;
        return;
    }
    _maxgears = static_cast<int>(std::count_if(drive->gearRatios.begin(), drive->gearRatios.end(),
                                               [](float r) { return r > 0.0f; }));
    if (box == static_cast<int>(GearboxType::eManual)) UpdateGears(drive->first);
}

void PlayerInput::UpdateGears(int g) {
    const Drivetrain* dt = drivetrain();
    if (!dt || Gears.empty()) return;
    const int s = _uigearstart;
    const int forward = std::min(static_cast<int>(Gears.size()) - 1, kWindowGears);
    for (int i = 0; i < forward; ++i) {
        SceneObject* button = GearButton(i);
        if (!button) continue;
        const int n = s + i;
        const bool exists = n < _maxgears;
        if (Label* label = LabelOf(button)) label->SetText(exists ? std::to_string(n + 1) : std::string());
        // A slot past the last gear gets no text, and its collider goes off below: with start 4
        // and 8 gears that is the fifth slot (n = 8).
        if (auto* tag = button->GetComponent<Tag>()) tag->IntValue = exists ? n : 0;
        EnableGearObject(button, exists && i == g - s - dt->first);
        if (auto* collider = button->GetComponent<WidgetCollider>()) collider->SetEnabled(exists);
    }
    EnableGearObject(GearButton(kWindowGears), g == dt->firstReverse);
}

void PlayerInput::SetGear(int g) {
    const Drivetrain* dt = drivetrain();
    // Neutral leaves the panel and _gear on the last engaged gear.
    if (!dt || g == dt->neutral || Gearboxes.empty()) return;
    if (PanelShown(static_cast<std::size_t>(GearboxType::eSemiAuto))) {
        const bool rev = g == dt->firstReverse;
        EnableGearObject(SemiautoDrive.get(), !rev);
        EnableGearObject(SemiautoReverse.get(), rev);
        // The text counts from first: first is D, first + 2 is D3, and reverse leaves it as it
        // was.
        if (!rev)
            if (Label* label = LabelOf(SemiautoDrive.get()))
                label->SetText(g == dt->first ? std::string("D") : "D" + std::to_string(g - dt->first + 1));
    } else if (PanelShown(static_cast<std::size_t>(GearboxType::eManual))) {
        // Taken before the window moves, because the old gear's button has to be found by the
        // window it was lit in.
        const int old = _gear;
        const int s0 = _uigearstart;
        if (g == dt->firstReverse) {
            if (old >= dt->first) EnableGearObject(GearButton(old - dt->first - s0), false);
            _uigearstart = 0;
            // This refresh lights first gear's button, so the next line has to put it out again.
            UpdateGears(dt->first);
            EnableGearObject(GearButton(0), false);
            EnableGearObject(GearButton(kWindowGears), true);
        } else {
            const int d = g - dt->first;
            if (d < 0) return;
            if (d < _uigearstart) {
                _uigearstart = 0;
                UpdateGears(g);
            }
            if (old >= 0)
                EnableGearObject(old == dt->firstReverse ? GearButton(kWindowGears) : GearButton(old - dt->first - s0),
                                 false);
            _gear = g;
            int s = _uigearstart;
            // The fifth button scrolls the window up by two while gears remain beyond it. With 8
            // gears and start 0, offset 4 gives 4 / 2 == 0 + 2 and 0 + 5 < 8, so the start becomes
            // 2 and the gear sits on button 2.
            if (d / 2 == s / 2 + 2 && d < _maxgears && s + kWindowGears < _maxgears) {
                _uigearstart = s += 2;
                UpdateGears(g);
            } else if (d >= 1 && d / 2 == s / 2 && s >= 1) {
                // Coming down to one of the window's first two buttons scrolls back: start 2 and
                // offset 3 both halve to 1, so the start becomes 0 and the gear sits on button 3.
                _uigearstart = s -= 2;
                UpdateGears(g);
            }
            // Lit last, because putting out the old gear may have hit this same button after a
            // refresh: from start 4, a change from offset 6 to offset 2 uses button 2 for both.
            EnableGearObject(GearButton(d - s), true);
            return;
        }
    }
    // Forward gears on the manual panel have returned above; reverse and the other panels store
    // the gear here, which the clutch warning reads.
    _gear = g;
}
