#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "core/QVTools.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/math/Color.h"

class Drivetrain;
class Label;
class SceneObject;

// The driver's on-screen panel: turn-signal and horn buttons, the three gear panels
// (automatic, semi-automatic, manual) of which one is shown, the manual panel's window of five
// forward gears, and the warning that flashes the engaged gear while the clutch will not bite.
// Each input mode derives from it and turns its own controls into throttle, brake and
// steering (GetInput).
//
// The panel never changes a gear: its gear buttons send a request [bool direct, int gear]
// through GearboxAction and the truck decides.
class PlayerInput : public Behaviour {
public:
    // Scene settings: the layout's widgets. DirLeft, DirRight, Horn and single Gearboxes
    // entries may be missing.
    Ref<SceneObject> DirLeft;
    Ref<SceneObject> DirRight;
    Ref<SceneObject> Horn;
    std::vector<Ref<SceneObject>> Gearboxes;  // by GearboxType value: automatic, semi-automatic, manual
    std::vector<Ref<SceneObject>> Gears;      // manual panel: five forward buttons, then reverse
    Ref<SceneObject> SemiautoDrive;
    Ref<SceneObject> SemiautoReverse;

    static constexpr int kWindowGears = 5;  // forward buttons of the manual window

    // The first-frame set-up: the horn's press events.
    void Start() override;
    // Every frame: the clutch warning.
    void Update() override;
    void OnEnable() override {}
    void OnDisable() override {}
    virtual void BindCallbacks(QVTools::Callback dirleft, QVTools::Callback dirright, QVTools::CallbackArg horn);
    // Shows or hides the panel's own object; the modes also reset their controls when shown.
    virtual void Show(bool show);
    // This frame's driving values: throttle, brake 0..1, steering -1 (left) to 1; the
    // handbrake is the truck's own and stays 0.
    virtual void GetInput(float& throttle, float& brake, float& steer, float& handbrake) = 0;

    const QVTools::CallbackArg& GearboxAction() const { return _GearboxAction; }
    void SetGearboxAction(QVTools::CallbackArg action) { _GearboxAction = std::move(action); }

    // Shows the panel of GearboxType value `box` (eNone shows none) for this drivetrain. The
    // drivetrain belongs to `owner` (the truck's component): once the owner is destroyed the
    // panel forgets it.
    void SetGearbox(int box, Drivetrain* drive, const Object* owner = nullptr);
    // Shows a drivetrain gear index on the shown panel.
    void SetGear(int gear);
    int Gear() const { return _gear; }
    void SetDirLights(bool left, bool right, bool on);
    void ShowDirections(bool show);
    void ShowHorn(bool show);

    // Button handlers.
    void OnDirLeft();
    void OnDirRight();
    void OnDrive();
    void OnReverse();
    // Reads the Tag of the button being clicked (Button::current).
    void OnGear();
    void OnGear(SceneObject& button);
    void OnHornPress(SceneObject& object, bool pressed);

    // The manual window's first forward gear offset, the forward gear count and the clutch
    // warning state (-1 idle, a deadline in game time, 0 while flashing).
    int uiGearStart() const { return _uigearstart; }
    int maxGears() const { return _maxgears; }
    float clutchWarningTime() const { return _clutchWarningTime; }
    Drivetrain* drivetrain() const;

    // Colours used by the panel.
    static const Color kLit;    // lamp lit, gear engaged
    static const Color kPlain;  // at rest
    static const Color kWarn;   // the clutch warning's other colour

protected:
    // Runs handler on an object's press events (press and release), for as long as this panel
    // lives; a missing object is skipped.
    void RegisterPress(const Ref<SceneObject>& object, std::function<void(SceneObject&, bool)> handler);

    // The steering sensitivity the player chose (read from the player state at each use).
    float Sensitivity() const;

    QVTools::Callback _DirLeftAction;
    QVTools::Callback _DirRightAction;
    QVTools::CallbackArg _HornAction;
    QVTools::CallbackArg _GearboxAction;
    int _uigearstart = 0;
    int _maxgears = 0;
    Drivetrain* _drivetrain = nullptr;
    ObjectLife _drivetrainOwner;  // watches nothing: the drivetrain has no owner to watch
    int _gear = -1;
    float _clutchWarningTime = -1.0f;

private:
    bool PanelShown(std::size_t box) const;
    SceneObject* GearButton(int index) const;
    void UpdateGears(int g);
    static void EnableGearObject(SceneObject* button, bool engaged);
    Routine ClutchWarning(int g);
};
