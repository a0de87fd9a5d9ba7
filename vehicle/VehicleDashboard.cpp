/*
 * Turns the needles and feeds the digital display from the truck's drivetrain, and puts the
 * telltale materials on the dashboard's renderer. Start has to record the rest angles before the
 * first Update, because each needle angle is worked out from them.
 */
#include "vehicle/VehicleDashboard.h"

#include <algorithm>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "vehicle/Drivetrain.h"

namespace {
void Turn(const Ref<Transform>& needle, Vector3 rest, float degrees) {
    // The angle is added to the rest pose and not to the current one, so it does not build up from
    // frame to frame.
    if (Transform* t = needle.get()) t->SetLocalEulerAngles(rest + Vector3(0, 0, degrees));
}
}  // namespace

void VehicleDashboard::Start() {
    if (Transform* t = TachNeedle.get()) _TachRot = t->localEulerAngles();
    if (Transform* t = SpeedoNeedle.get()) _SpeedoRot = t->localEulerAngles();
    if (Transform* t = FuelNeedle.get()) _FuelRot = t->localEulerAngles();
}

void VehicleDashboard::Update() {
    const Drivetrain* d = drivetrain ? drivetrain() : nullptr;
    // Without a drivetrain the needles and the display keep their last reading.
    if (!d) return;
    Turn(TachNeedle, _TachRot, TachMaxRot * FractionOfScale(d->rpm, TachMax));
    const float kmh = d->FakeVeloKmh();
    Turn(SpeedoNeedle, _SpeedoRot, SpeedoMaxRot * FractionOfScale(kmh, SpeedoMax));
    if (!d->fuelTanks.empty()) {
        const FuelTank& tank = d->fuelTanks.front();
        Turn(FuelNeedle, _FuelRot, FuelMaxRot * FractionOfScale(tank.currentFuel(), tank.tankCapacity()));
    }
    if (display) display(Mathf::RoundToInt(kmh));
}

void VehicleDashboard::ShowNeedles(bool show) {
    for (const Ref<Transform>& n : {TachNeedle, SpeedoNeedle, FuelNeedle})
        if (Transform* t = n.get()) t->sceneObject().SetActive(show);
    SetEnabled(show);
}

void VehicleDashboard::Initialize(std::shared_ptr<Material> left, std::shared_ptr<Material> right) {
    auto* renderer = GetComponent<Renderer>();
    if (!renderer) return;
    std::vector<std::shared_ptr<Material>> materials = renderer->sharedMaterials();
    // A negative slot is skipped. A slot past the end lengthens the list, and the places in
    // between stay null: slot 3 in a list of two makes four entries.
    auto put = [&](int slot, const std::shared_ptr<Material>& m) {
        if (slot < 0) return;
        if (slot >= static_cast<int>(materials.size())) materials.resize(slot + 1);
        materials[slot] = m;
    };
    put(LeftTurnSignalSlot, left);
    put(RightTurnSignalSlot, right);
    renderer->SetSharedMaterials(std::move(materials));
}
