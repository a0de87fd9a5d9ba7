/*
 * Assembles the player's truck from its vehicle record and connects it to the panel, cameras,
 * lamps and world. Initialize binds the seat, then the camera, the record's parts and the gearbox,
 * and last the panel. After that PhysicsStep follows cruise, distance and grip, while GetInput
 * combines the panel's controls with the waiting gear request, cruise and the handbrake. Callbacks
 * that use the truck hold a Ref to it and test it first, so they fall back to a neutral result
 * once the truck is gone.
 */
#include "vehicle/VehicleInputManager.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/AccessoryProperties.h"
#include "core/AchievementManager.h"
#include "core/PaintProperties.h"
#include "core/QVTools.h"
#include "core/WheelProperties.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/GearRequest.h"
#include "vehicle/PlayerInput.h"
#include "vehicle/TurnSignals.h"
#include "world/VXManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/json/JsonList.h"
#include "platform/math/Mathf.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "vehicle/AlarmBeacons.h"
#include "vehicle/CameraFreeView.h"
#include "vehicle/CameraSettings.h"
#include "vehicle/CameraSmoothFollow.h"
#include "vehicle/CameraTopFollow.h"
#include "world/GameManager.h"
#include "vehicle/CarPhysics.h"
#include "vehicle/ReverseLights.h"
#include "vehicle/SeatPosition.h"
#include "vehicle/SoundController.h"
#include "vehicle/TruckChassis.h"
#include "vehicle/TruckGauges.h"
#include "vehicle/VehicleDashboard.h"
#include "platform/physics/Collider.h"
#include "world/Rain.h"
#include "world/TrafficWaypoint.h"

namespace {

constexpr float kLostHeight = -100.0f;  // a truck below this has fallen out of the world

// Widened to double, rounded with halves to even, stored back as float.
float RoundTo(float value, double scale) {
    // The scale sets the decimals kept: 100 keeps two and 1 keeps none. Halves go to the even
    // neighbour, so 0.125 becomes 0.12 and 0.375 becomes 0.38.
    return static_cast<float>(std::nearbyint(static_cast<double>(value) * scale) / scale);
}

JsonList PoseList(const Vector3& v) {
    return JsonList{JsonValue(RoundTo(v.x, 100.0)), JsonValue(RoundTo(v.y, 100.0)), JsonValue(RoundTo(v.z, 1.0))};
}

// Three numbers of a pose entry, or none (logged) for an entry of another kind or length.
std::optional<Vector3> PoseVector(const JsonDict& d, std::string_view key) {
    const JsonValue* v = d.Find(key);
    if (!v) return std::nullopt;
    if (v->IsList()) {
        const JsonList l = v->AsList();
        bool numbers = l.size() >= 3;
        // Strings and booleans pass as well, since ToFloat converts them below. Entries after the
        // third are ignored.
        for (std::size_t i = 0; numbers && i < 3; ++i) numbers = l[i].IsNumber() || l[i].IsString() || l[i].IsBool();
        if (numbers) {
            const Vector3 r(QVTools::ToFloat(l[0]), QVTools::ToFloat(l[1]), QVTools::ToFloat(l[2]));
            // An infinite or NaN part must not reach the transform, so it falls through to the
            // warning like a malformed entry.
            if (std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.z)) return r;
        }
    }
    Log::Warning("VehicleInputManager: pose entry " + Log::Quote(std::string(key)) + " is not three numbers, left out: " +
                 v->ToString());
    return std::nullopt;
}

}  // namespace

void VehicleInputManager::Awake() {
    CarController::Awake();
    Drivetrain& d = GetDrivetrain();
    // The drivetrain gets one tank for each chassis tank that is set. They have to exist before
    // SetProperties runs, which fills the first one from the record.
    if (TruckChassis* chassis = Chassis())
        for (const Ref<Transform>& t : chassis->fuelTanks)
            if (t) d.fuelTanks.emplace_back();
    d.objectName = sceneObject().name;
    _rain = GetComponentInChildren<::Rain>(true);
    // In the world scene the chase camera on the main camera moves the view to begin with.
    if (GameManager* gm = GameManager::Instance(); gm && gm->IsCarGameManager())
        if (Camera* main = Camera::main()) _MainCameraScript = main->GetComponent<CameraSmoothFollow>();
    // The lamps and gauges read the drivetrain through the truck, so a truck being taken apart
    // reads as none.
    const DrivetrainSource source = [self = Ref<VehicleInputManager>(this)]() -> const ::Drivetrain* {
        return self ? &self->GetDrivetrain() : nullptr;
    };
    if (auto* reverse = GetComponent<ReverseLights>()) reverse->drivetrain = source;
    if (Dashboard) Dashboard->drivetrain = source;
}

// Looks for the linked drivetrain first, then the one inside CarPhysics, and last the truck's own
// member, so there is a drivetrain to return even without physics. The answer can change when a
// CarPhysics is added or linked, so code that runs later should ask again.
Drivetrain& VehicleInputManager::GetDrivetrain() {
    if (::Drivetrain* linked = drivetrain()) return *linked;
    CarPhysics* physics = GetComponent<CarPhysics>();
    return physics ? physics->drivetrain : _drivetrain;
}

void VehicleInputManager::Start() {
    CarController::Start();
    for (const Ref<Renderer>& caster : ShadowCasters)
        if (caster) caster->receiveShadows = false;
    // Without this the first step would count the way from whatever position was held before as
    // distance driven.
    _prevPos = transform().position();
}

void VehicleInputManager::Update() {
    CarController::Update();
    ExhaustsSmoke();
}

void VehicleInputManager::PhysicsStep(float dt) {
    CarController::PhysicsStep(dt);
    Drivetrain& d = GetDrivetrain();
    // A step that drops cruise skips the rest; the next one counts the whole movement.
    if (!_cruise.Step(d.velo)) return;
    CountDistance();
    CarPhysics* physics = this->physics();
    if (!physics) return;
    // The strongest sideways slip of any wheel, in either direction, decides for the whole truck:
    // slips of -0.3 and 0.1 give 0.3. All wheels then get the same grip values, or keep theirs
    // when GripBoost returns none.
    float largest = 0.0f;
    for (const Wheel& w : physics->axles.wheels) largest = std::max(largest, std::fabs(w.lateralSlip));
    if (const std::optional<TruckGauges::Grip> grip = TruckGauges::GripBoost(d.FakeVeloKmh(), largest))
        for (Wheel& w : physics->axles.wheels) {
            w.gripSlip = grip->gripSlip;
            w.gripVelo = grip->gripVelo;
        }
}

void VehicleInputManager::ExhaustsSmoke() {
    if (Exhausts.empty()) return;
    Drivetrain& d = GetDrivetrain();
    const FuelTank* tank = GetFuelTank();
    // With a tank, its contents decide whether there is fuel; without one the drivetrain's own
    // fuel flag does.
    const TruckGauges::Exhaust smoke = TruckGauges::ExhaustSmoke(d.rpm, d.throttle, tank ? tank->currentFuel() > 0.0f : d.fuel);
    for (const Ref<ParticleSystem>& ps : Exhausts) {
        if (!ps) continue;
        ps->rateOverTime = smoke.rate;
        // The rate is written even when there is no smoke, so that emission follows at once. Speed
        // and colour can stay as they were until the exhaust smokes again.
        if (!smoke.smoking) continue;
        ps->startSpeed = smoke.speed;
        ps->startColor = ParticleColorRange(smoke.color);
    }
}

TruckChassis* VehicleInputManager::Chassis() const { return GetComponent<TruckChassis>(); }

// --- Pose record -----------------------------------------------------------------------------

JsonDict VehicleInputManager::SerializeState() {
    JsonDict d;
    const Vector3 p = transform().position();
    // A lost truck gives an empty record, so loading it finds neither position nor rotation and
    // leaves the truck where it was placed. A height of exactly -100 is still saved.
    if (p.y < kLostHeight) return d;
    d.Set("pos", PoseList(p));
    d.Set("rot", PoseList(transform().eulerAngles()));
    return d;
}

void VehicleInputManager::DeserializeState(JsonDict d) {
    if (d.IsNull()) return;
    if (d.Has("pos")) {
        // An older save's lost truck: its height alone decides, whatever the rest holds.
        const JsonList l = d.Get("pos").AsList();
        if (l.size() >= 2 && QVTools::ToFloat(l[1]) < kLostHeight) {
            d.Remove("trailer");
            return;
        }
        if (std::optional<Vector3> p = PoseVector(d, "pos")) transform().SetPosition(*p);
    }
    // Read apart from the position, so a malformed position does not cost the truck its rotation.
    // A lost truck has already returned above and takes neither.
    if (std::optional<Vector3> r = PoseVector(d, "rot")) transform().SetEulerAngles(*r);
}

Bounds VehicleInputManager::GetBounds() { return QVTools::CalculateBounds(sceneObject()); }

// --- Assembly ----------------------------------------------------------------------------------

void VehicleInputManager::SetProperties(VehicleProperties& vp, bool cleanup) {
    WheelProperties* wheel = vp.GetWheel(vp.ActiveWheel());
    PaintProperties* paint = vp.GetPaint(vp.ActivePaint());
    TruckSetup::ApplyEngine(GetDrivetrain(), vp);
    if (FuelTank* tank = GetFuelTank()) TruckSetup::ApplyTank(*tank, vp);
    // Stored before SetPaint is called, because SetPaint writes this value into the materials.
    _dirt = vp.Dirt();
    _water = vp.Water();
    _waterCapacity = vp.GetWaterCapacity();
    _suppressant = vp.Suppressant();
    _pumpPower = vp.GetPumpPower();
    // The chosen colour is written only when the active paint is the record's own custom paint, so
    // the other paints' materials keep their colours.
    if (paint && paint == vp.CustomPaint.get() && paint->Mat) paint->Mat->SetColor(vp.CustomColor());
    SetPaint(paint);
    SetWheels(wheel);
    SetAccessories(vp.Accessories(), cleanup);
}

void VehicleInputManager::SetGearbox(int vehicleId, int gearbox) {
    Drivetrain& d = GetDrivetrain();
    TruckSetup::GearboxSetup authored;
    authored.autoReverse = d.autoReverse;
    authored.shifter = d.shifter;
    authored.automatic = d.automatic;
    const TruckSetup::GearboxSetup setup = TruckSetup::Gearbox(vehicleId, gearbox, authored);
    TruckSetup::ApplyGearbox(d, setup);
    // Keeps the setting as resolved, not as asked for: a request of 100 is remembered as 0.
    // Initialize passes this value on to the panel.
    _gearbox = setup.gearbox;
}

void VehicleInputManager::SetPaint(PaintProperties* p) {
    if (!p || !p->Mat) return;
    for (const Ref<Renderer>& r : PaintTargets) {
        if (!r) continue;
        // Only the first slot carries the paint. The list is copied, changed and handed back
        // whole, so the materials in the other slots survive.
        std::vector<std::shared_ptr<Material>> materials = r->sharedMaterials();
        if (materials.empty()) materials.push_back(p->Mat);
        else materials[0] = p->Mat;
        r->SetSharedMaterials(std::move(materials));
    }
    // Set on the paint directly, since ApplyDirt reaches it only through the paint targets and
    // there may be none.
    p->Mat->SetFloat("_DirtAmount", _dirt);
    ApplyDirt();
}

// Paint and aluminium take the value as it is, while chrome shows it through its reflection
// colour: 1 gives the full grey, 0 gives black and 0.5 lies halfway.
void VehicleInputManager::ApplyDirt() {
    for (const Ref<Renderer>& r : PaintTargets)
        if (r && r->sharedMaterial()) r->sharedMaterial()->SetFloat("_DirtAmount", _dirt);
    if (Aluminium) Aluminium->SetFloat("_DirtAmount", _dirt);
    if (Chrome) Chrome->SetColor("_ReflectColor", TruckSetup::ChromeReflection(_dirt));
}

void VehicleInputManager::SetDirt(float dirt) {
    _dirt = dirt;
    ApplyDirt();
}

void VehicleInputManager::SetWheels(WheelProperties* p) {
    TruckChassis* chassis = Chassis();
    if (!p || !chassis) return;
    for (std::size_t a = 0; a < chassis->axles.size(); ++a) {
        // The first axle takes the front mesh and every later axle the rear one. A missing mesh
        // leaves the wheel's present one in place.
        const std::shared_ptr<Mesh>& mesh = a == 0 ? p->FrontMesh : p->RearMesh;
        for (const Ref<Transform>& wheel : chassis->axles[a].wheels) {
            if (!wheel) continue;
            MeshFilter* filter = wheel->GetComponentInChildren<MeshFilter>(true);
            if (filter && mesh) filter->sharedMesh = mesh;
            Renderer* r = filter ? filter->GetComponent<Renderer>() : nullptr;
            if (!r) continue;
            std::vector<std::shared_ptr<Material>> materials = r->sharedMaterials();
            // A second material is added to a wheel that has one and replaces the second of two.
            // Without one, a list of two is cut back to the first, which removes what an earlier
            // wheel choice added. Lists of any other length stay as they are.
            if (p->SecondMaterial) {
                if (materials.size() == 1) materials.push_back(p->SecondMaterial);
                else if (materials.size() == 2) materials[1] = p->SecondMaterial;
            } else if (materials.size() == 2) {
                materials.resize(1);
            }
            r->SetSharedMaterials(std::move(materials));
        }
    }
}

void VehicleInputManager::SetAccessories(const std::array<int, 5>& ids, bool cleanup) {
    // A copy: destroying hidden items must not disturb the walk.
    const std::vector<Ref<AccessoryProperties>> items = Accessories();
    for (const Ref<AccessoryProperties>& item : items) {
        if (!item) continue;
        const int slot = static_cast<int>(item->Type);
        // The item's type is its index into ids, and the item shows only when its ID is the one
        // chosen there. A type outside 0 to 4 stays hidden.
        const bool shown = slot >= 0 && slot < 5 && item->ID == ids[static_cast<std::size_t>(slot)];
        item->Show(shown);
        if (shown) {
            if (item->Type == AccessoryType::eExhaust) {
                // The emitters of the previous exhaust are dropped, so ExhaustsSmoke drives only
                // those of the exhaust now fitted.
                Exhausts.clear();
                for (ParticleSystem* ps : item->sceneObject().GetComponentsInChildren<ParticleSystem>(true))
                    Exhausts.emplace_back(ps);
            }
            if (item->Type == AccessoryType::eBeacons) {
                // The same light bar again keeps its mode; a newly fitted one starts with its own.
                _beacons = item->GetComponent<AlarmBeacons>();
                if (AlarmBeacons* beacons = _beacons.get()) {
                    // The mode is read before Initialize so that it can be put back afterwards. A
                    // mode of 0 or less is not activated again.
                    const int mode = beacons->Active();
                    beacons->Initialize();
                    if (mode > 0) beacons->Activate(mode);
                    if (auto* sound = GetComponent<SoundController>()) sound->alarm = beacons;  // the siren
                }
            }
        } else if (cleanup) {
            // With cleanup the hidden items are destroyed and cannot be chosen again on this
            // truck. Without it they are only hidden, and a later call can show them.
            SceneObject::Destroy(&item->sceneObject());
        }
    }
}

void VehicleInputManager::SetSuspensionProperties(float mass, float frontCoef, float rearCoef) {
    TruckChassis* chassis = Chassis();
    if (!chassis || !TruckSetup::ApplySprings(chassis->axles, mass, frontCoef, rearCoef)) return;
    // The physics has its own list of axles, so the new rates are copied across by index, as far
    // as the shorter of the two lists reaches.
    if (CarPhysics* physics = GetComponent<CarPhysics>())
        for (std::size_t i = 0; i < physics->axles.axles.size() && i < chassis->axles.size(); ++i)
            physics->axles.axles[i].suspensionRate = chassis->axles[i].springRate;
}

// --- Windscreen rain ---------------------------------------------------------------------------

void VehicleInputManager::StartRain(bool rain) {
    if (_rain) _rain->SetRaining(rain, IsFirstPersonCamera());
}

void VehicleInputManager::PauseRain() {
    if (_rain) _rain->Pause();
}

void VehicleInputManager::ResumeRain() {
    if (_rain) _rain->Resume();
}

int VehicleInputManager::OnWipers() { return _rain ? _rain->SwitchWipers() : 0; }

// --- Lamps -----------------------------------------------------------------------------------------

bool VehicleInputManager::ChangeHeadlights() {
    // Works as a switch: the lamp of the current beam lights if it was dark, and every other lamp
    // goes out. With beam 1 and all lamps dark, the first call lights lamp 1 and returns true; the
    // second puts it out and returns false.
    bool any = false;
    for (std::size_t i = 0; i < Headlamps.size(); ++i) {
        SceneObject* lamp = Headlamps[i].get();
        if (!lamp) continue;
        const bool on = !lamp->activeSelf() && static_cast<int>(i) == _beam;
        lamp->SetActive(on);
        any = any || on;
    }
    return any;
}

int VehicleInputManager::ChangeBeam() {
    if (Headlamps.empty()) return _beam = 0;
    const int count = static_cast<int>(Headlamps.size());
    if (_beam >= 0 && _beam < count && Headlamps[static_cast<std::size_t>(_beam)])
        Headlamps[static_cast<std::size_t>(_beam)]->SetActive(false);
    // Moves on to the next lamp and wraps round: with two lamps, 0 goes to 1 and 1 back to 0. A
    // negative beam starts at 0. The new lamp is lit even if the old one was dark.
    _beam = _beam >= 0 ? (_beam + 1) % count : 0;
    if (Headlamps[static_cast<std::size_t>(_beam)]) Headlamps[static_cast<std::size_t>(_beam)]->SetActive(true);
    return _beam;
}

bool VehicleInputManager::IsHeadlamps() const { return !Headlamps.empty() && Headlamps[0] && Headlamps[0]->activeSelf(); }

// --- Cameras and seat ------------------------------------------------------------------------------

int VehicleInputManager::SetCamera(int cam) {
    // With no camera points the index becomes 0 and the point stays null. The cab objects, flares
    // and beacons are still brought up to date before the early return.
    cam = TruckSetup::CameraIndex(cam, GetMaxCameras());
    _cam = cam;
    Transform* point = GetMaxCameras() > 0 ? DrivingCameras[static_cast<std::size_t>(cam)].get() : nullptr;
    const std::string tag = point ? point->tag() : std::string();
    // The three camera scripts are looked up on one object, which is found through the script now
    // in charge. _MainCameraScript therefore has to be set before the view can change, and each
    // branch hands it to the script taking over.
    SceneObject* view = _MainCameraScript ? &_MainCameraScript->sceneObject() : nullptr;
    auto* follow = view ? view->GetComponent<CameraSmoothFollow>() : nullptr;
    auto* free = view ? view->GetComponent<CameraFreeView>() : nullptr;
    auto* top = view ? view->GetComponent<CameraTopFollow>() : nullptr;
    // Both tags show the cab interior, but only FirstPersonCamera gets the free view.
    // FirstPersonObjects goes on to the last branch, which fixes the view at its point.
    ActivateFirstPersonObjects(tag == "FirstPersonObjects" || tag == "FirstPersonCamera");
    std::vector<Ref<Light>> headlamps;
    for (const Ref<SceneObject>& lamp : Headlamps)
        if (lamp)
            for (Light* l : lamp->GetComponentsInChildren<Light>(true)) headlamps.emplace_back(l);
    // Flares are given back on every change and taken only for the top view, so leaving that view
    // in any way restores them.
    _flares.GiveBack(headlamps);
    if (_beacons) _beacons->SetFirstPersonCamera(tag == "FirstPersonCamera");
    if (!point || !view) return cam;
    const Ref<VehicleInputManager> self(this);
    if (tag == "FirstPersonCamera") {
        if (free) {
            _MainCameraScript = free;
            view->transform().SetParent(&transform(), false);
            view->transform().SetLocalEulerAngles(point->localEulerAngles());
            free->Target(point);
            free->Controller([self] { return self ? self->steerInput : 0.0f; });
            free->SetEnabled(true);
            free->Reset();
        }
        if (follow) follow->SetEnabled(false);
        if (top) top->SetEnabled(false);
    } else if (tag == "FollowCamera") {
        if (free) free->SetEnabled(false);
        if (top) top->SetEnabled(false);
        if (follow) {
            follow->SetEnabled(true);
            _MainCameraScript = follow;
            // The chase view is taken off the truck with its world pose kept, so that the truck's
            // own movement does not carry it along as well.
            view->transform().SetParent(nullptr, true);
            follow->Target = &transform();
            // The point's local offset supplies the chase settings with the signs dropped: a point
            // at height 3 and z -8 gives a height of 3 and a distance of 8.
            follow->Distance = std::fabs(point->localPosition().z);
            follow->Height = std::fabs(point->localPosition().y);
            const CameraSettings* settings = point->GetComponent<CameraSettings>();
            follow->TargetHeightRatio = settings ? settings->HeightRatio : 0.5f;
            follow->Reset();
        }
    } else {
        if (free) free->SetEnabled(false);
        if (follow) follow->SetEnabled(false);
        // The view is put at the point in world space and then attached with that pose kept, so it
        // rides along with the truck.
        view->transform().SetPositionAndRotation(point->position(), point->rotation());
        view->transform().SetParent(&transform(), true);
        if (tag == "TopCamera" && top) {
            top->SetEnabled(true);
            _flares.TakeAway(headlamps);
            top->drivetrain = [self]() -> const ::Drivetrain* { return self ? &self->GetDrivetrain() : nullptr; };
            top->Reset();
            _MainCameraScript = top;
        } else if (top) {
            top->SetEnabled(false);
        }
    }
    return cam;
}

int VehicleInputManager::ChangeCamera() {
    if (GetMaxCameras() < 2) return 0;
    // Wraps to 0 after the last point: with three cameras, 2 is followed by 0. SetCamera has to
    // come before the rain update, since IsFirstPersonCamera reads the new index.
    SetCamera((_cam + 1) % GetMaxCameras());
    if (_rain) _rain->SetCamraLocation(IsFirstPersonCamera());
    return _cam;
}

void VehicleInputManager::OnMapShift(const Vector3&) {
    // Of the views SetCamera sets up, only the chase view is not attached to the truck. The others
    // move with it and need no reset.
    if (auto* follow = dynamic_cast<CameraSmoothFollow*>(_MainCameraScript.get())) follow->Reset();
}

bool VehicleInputManager::IsFirstPersonCamera() const {
    if (_cam < 0 || _cam >= GetMaxCameras()) return false;
    const Ref<Transform>& point = DrivingCameras[static_cast<std::size_t>(_cam)];
    return point && point->tag() == "FirstPersonCamera";
}

void VehicleInputManager::ActivateFirstPersonObjects(bool active) {
    for (const Ref<SceneObject>& o : InteriorObjects)
        if (o) o->SetActive(active);
    for (const Ref<SceneObject>& o : ExteriorObjects)
        if (o) o->SetActive(!active);
    if (Dashboard) Dashboard->ShowNeedles(active);
    // Seen from outside, the caster is on and the body it hangs under receives shadows. Seen from
    // the cab, both are switched off.
    for (const Ref<Renderer>& caster : ShadowCasters) {
        if (!caster) continue;
        if (Transform* parent = caster->transform().parent())
            if (Renderer* body = parent->GetComponent<Renderer>()) body->receiveShadows = !active;
        caster->SetEnabled(!active);
    }
}

void VehicleInputManager::BindSeat(VehicleProperties& vp) {
    _seatRecord = &vp;
    _seatpos = vp.SeatPos();
    // Has to be read before UpdateFirstPersonSeatPos moves the point, because the seat offsets are
    // applied to this default and not to the current position.
    if (!DrivingCameras.empty() && DrivingCameras[0]) _defaultSeatPosition = DrivingCameras[0]->localPosition();
    UpdateFirstPersonSeatPos();
}

void VehicleInputManager::UpdateFirstPersonSeatPos() {
    if (DrivingCameras.empty() || !DrivingCameras[0]) return;
    DrivingCameras[0]->SetLocalPosition(SeatPosition::EyePoint(_defaultSeatPosition, _seatpos[0], _seatpos[1], _seatpos[2]));
}

void VehicleInputManager::AdjustSeat(float updown, float fwdbck, float leftright) {
    _seatpos = {updown, fwdbck, leftright};
    if (_seatRecord) _seatRecord->SetSeatPos(_seatpos);
    UpdateFirstPersonSeatPos();
    // The cast succeeds only while the free view is in charge. The view is then moved along with
    // the eye point at once, so the driver sees the change while adjusting the seat.
    if (auto* free = dynamic_cast<CameraFreeView*>(_MainCameraScript.get()); free && !DrivingCameras.empty() && DrivingCameras[0]) {
        free->transform().SetLocalPosition(DrivingCameras[0]->localPosition());
        free->transform().SetLocalEulerAngles(DrivingCameras[0]->localEulerAngles());
    }
}

void VehicleInputManager::GetSeatAdjustments(float& updown, float& fwdbck, float& leftright) const {
    updown = _seatpos[0];
    fwdbck = _seatpos[1];
    leftright = _seatpos[2];
}

// --- Drivetrain, fuel and distance -----------------------------------------------------------------

FuelTank* VehicleInputManager::GetFuelTank() {
    Drivetrain& d = GetDrivetrain();
    return d.fuelTanks.empty() ? nullptr : &d.fuelTanks[0];
}

void VehicleInputManager::AddFuel(float litres) {
    // The sum may go past either end because the tank limits it: adding 30 to 90 in a tank of 100
    // leaves 100.
    if (FuelTank* tank = GetFuelTank()) tank->currentFuel(tank->currentFuel() + litres);
}

float VehicleInputManager::GetFuelLevel() {
    const FuelTank* tank = GetFuelTank();
    return tank ? tank->currentFuel() : 0.0f;
}

float VehicleInputManager::GetFuelConsumed() {
    const FuelTank* tank = GetFuelTank();
    return tank ? tank->FuelConsumed() : 0.0f;
}

void VehicleInputManager::ResetFuelConsumed() {
    if (FuelTank* tank = GetFuelTank()) tank->ResetFuelConsumed();
}

// To be called after the truck has been moved by other means than driving; otherwise the next
// CountDistance would count the jump as distance.
void VehicleInputManager::ResetDistancePosition() { _prevPos = transform().position(); }

void VehicleInputManager::CountDistance() {
    const Vector3 position = transform().position();
    // The straight line since the last count feeds both the distance and _dirt, which drops by
    // 0.0001 per unit: 250 units take 0.8 down to 0.775. It stops at 0.
    const float d = Vector3::Distance(position, _prevPos);
    _prevPos = position;
    if (const int km = _travel.Add(d); km > 0) AchievementManager::Instance().AddProgress("distance", km);
    // A truck standing still or already clean leaves its materials alone.
    if (const float dirt = Mathf::Clamp01(_dirt - 0.0001f * d); dirt != _dirt) SetDirt(dirt);
}

TrafficWaypoint* VehicleInputManager::Waypoint() const { return _currentWaypoint.get(); }
void VehicleInputManager::SetWaypoint(TrafficWaypoint* waypoint) { _currentWaypoint = waypoint; }

void VehicleInputManager::OnTriggerEnter(Collider& other) {
    TrafficWaypoint* waypoint = other.GetComponent<TrafficWaypoint>();
    if (!waypoint || waypoint == _currentWaypoint.get()) return;
    // A waypoint counts only when it points less than 90 degrees away from the truck's heading, so
    // those of the opposite direction are passed over.
    if (Vector3::Angle(transform().forward(), waypoint->Transf().forward()) >= 90.0f) return;
    _currentWaypoint = waypoint;
}

// --- Driving ---------------------------------------------------------------------------------------

void VehicleInputManager::Initialize(VehicleProperties& vp, PlayerInput* input, int cam, int gearbox) {
    _input = input;
    // Runs before SetCamera so that the first camera point is already at the saved seat position
    // when the view is set to it.
    BindSeat(vp);
    const Ref<VehicleInputManager> self(this);
    if (auto* signals = GetComponent<TurnSignals>()) {
        signals->SetSignalsCallback([self](const QVObject& arg) {
            if (!self || !self->_input || arg.Count() < 3) return;
            self->_input->SetDirLights(arg.At(0).As<bool>(), arg.At(1).As<bool>(), arg.At(2).As<bool>());
        });
        signals->steerInput = [self] { return self ? self->steerInput : 0.0f; };
    }
    if (CameraFreeView* free = Camera::main() ? Camera::main()->GetComponent<CameraFreeView>() : nullptr)
        free->Controller([self] { return self ? self->steerInput : 0.0f; });
    _cam = SetCamera(cam);
    // Cleanup is on here, so accessories that were not chosen are destroyed during assembly.
    SetProperties(vp, true);
    SetGearbox(vp.ID, gearbox);
    Drivetrain& d = GetDrivetrain();
    if (PlayerInput* panel = _input.get()) {
        // SetGearbox has already run, so the panel starts with the resolved setting and with first
        // gear, in step with the drivetrain.
        panel->SetGearbox(_gearbox, &d, this);
        panel->SetGear(d.gear);
        // An action the panel already has is kept.
        if (!panel->GearboxAction())
            panel->SetGearboxAction([self](const QVObject& arg) {
                if (self) self->PerformGearboxAction(arg);
            });
        // Each signal button switches its own side and puts out the other: with the left signal
        // on, the left button ends it, while the right button changes sides. The horn loops from a
        // true argument until a false one.
        panel->BindCallbacks(
            [self] {
                if (!self) return;
                if (auto* s = self->GetComponent<TurnSignals>()) s->SetDirLights(!s->Left(), false);
            },
            [self] {
                if (!self) return;
                if (auto* s = self->GetComponent<TurnSignals>()) s->SetDirLights(false, !s->Right());
            },
            [self](const QVObject& arg) {
                if (!self || !self->HornAudio) return;
                if (arg.As<bool>()) {
                    self->HornAudio->loop = true;
                    self->HornAudio->Play();
                } else {
                    self->HornAudio->Stop();
                }
            });
    }
    Rigidbody* rb = GetComponent<Rigidbody>();
    if (rb) SetSuspensionProperties(rb->mass(), 0.9f, 1.1f);
    // The handler uses no part of this truck and looks up the manager again when it runs. Entry 2
    // is the index of the target reached and entry 3 the number of targets: index 1 of 3 moves on
    // to target 2, while index 2 of 3 is the last and clears the route.
    if (VXManager* world = VXManager::Instance())
        world->OnTargetReached.Add(QVTools::CallbackArg([](const QVObject& arg) {
            VXManager* m = VXManager::Instance();
            if (!m || arg.Count() < 4 || !arg.At(2).Is<int>() || !arg.At(3).Is<int>()) return;
            const int i = arg.At(2).As<int>(), n = arg.At(3).As<int>();
            Log::Info("OnVXTargetReached: " + std::to_string(i) + ", " + std::to_string(n));
            if (i + 1 < n)
                m->SetRouteTarget(i + 1);
            else
                m->ClearRoute();
        }));
    // The forward vector has length 1, so the truck starts out rolling ahead at a speed of 1.
    if (rb) rb->SetVelocity(transform().forward());
}

void VehicleInputManager::GetInput(float& throttle, float& brake, float& steer, float& handbrake, float& clutch,
                                   bool& startEngine, int& targetGear) {
    if (PlayerInput* panel = _input.get()) panel->GetInput(throttle, brake, steer, handbrake);
    Drivetrain& d = GetDrivetrain();
    targetGear = GearRequest::Resolve(d, _gear);
    // A request is used up by one call; left in place, it would be resolved again on every call.
    _gear = GearRequest::kNone;
    // The panel is told of a gear only when no change is under way, that is when the target equals
    // the present gear, and only if it shows another one. The chase camera is told at the same
    // moment whether the truck is in reverse, a gear below neutral.
    if (PlayerInput* panel = _input.get(); panel && targetGear == d.gear && panel->Gear() != d.gear) {
        panel->SetGear(d.gear);
        if (auto* follow = dynamic_cast<CameraSmoothFollow*>(_MainCameraScript.get())) follow->LockWhenOrbited(d.gear < d.neutral);
    }
    _cruise.Input(throttle, brake, Time::deltaTime);
    clutch = 0.0f;
    startEngine = false;
    // Placed after cruise, so that no throttle or brake set by cruise gets past the lock. The
    // handbrake is not covered by the lock.
    if (_disableDriverInputs) steer = throttle = brake = 0.0f;
    // The truck's own handbrake state replaces whatever the panel supplied.
    handbrake = _handbrake;
}

void VehicleInputManager::PerformGearboxAction(const QVObject& arg) {
    if (arg.Count() < 2 || !arg.At(0).Is<bool>() || !arg.At(1).Is<int>()) return;
    const int request = GearRequest::FromAction(GetDrivetrain(), arg.At(0).As<bool>(), arg.At(1).As<int>());
    // An action that leads to no request leaves a waiting one in place, while a valid one replaces
    // it. GetInput picks it up on its next call.
    if (request != GearRequest::kNone) _gear = request;
}

bool VehicleInputManager::ToggleHandBrake() {
    _handbrake = _handbrake > 0.0f ? 0.0f : 1.0f;
    return _handbrake > 0.0f;
}

bool VehicleInputManager::SetHandBrake(bool set) {
    // Returns the state before the call, so a caller can restore it later; ToggleHandBrake returns
    // the new state instead.
    const bool was = _handbrake > 0.0f;
    _handbrake = set ? 1.0f : 0.0f;
    return was;
}
