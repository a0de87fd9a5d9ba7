/*
 * Makes each material on the first call that needs it, keeps it in a function-local static and
 * hands the same object to later callers, so a change to a returned material reaches everything
 * that uses it. Road surfaces and housings use the Standard shader; arrows and lamps are unlit, so
 * scene lighting does not dim them.
 */
#include "content/cells/CellMaterials.h"

#include <string>

#include "platform/math/Color.h"
#include "platform/render/Material.h"

namespace {

std::shared_ptr<Material> Make(const char* name, const char* shader, Color color) {
    auto m = Material::Create(shader);
    m->name = name;
    m->SetColor(color);
    return m;
}

}  // namespace

std::shared_ptr<Material> CellMaterials::Asphalt() {
    static auto m = Make("Asphalt", "Standard", Color(0.22f, 0.22f, 0.24f, 1));
    return m;
}

std::shared_ptr<Material> CellMaterials::Grass() {
    static auto m = Make("Grass", "Standard", Color(0.30f, 0.52f, 0.22f, 1));
    return m;
}

std::shared_ptr<Material> CellMaterials::Pad() {
    static auto m = Make("Forecourt", "Standard", Color(0.55f, 0.55f, 0.53f, 1));
    return m;
}

std::shared_ptr<Material> CellMaterials::Island() {
    static auto m = Make("Island", "Standard", Color(0.25f, 0.45f, 0.20f, 1));
    return m;
}

std::shared_ptr<Material> CellMaterials::Arrow() {
    static auto m = [] {
        auto a = Make("RouteArrow", "Unlit/Color", Color(1.0f, 0.78f, 0.05f, 1));
        // Drawn from both sides, since the arrow is a flat sheet and would vanish when seen from
        // below.
        a->cullBackFaces = false;
        return a;
    }();
    return m;
}

std::shared_ptr<Material> CellMaterials::Lamp(int which) {
    static auto red = Make("LampRed", "Unlit/Color", Color(1, 0.1f, 0.1f, 1));
    static auto yellow = Make("LampYellow", "Unlit/Color", Color(1, 0.8f, 0.1f, 1));
    static auto green = Make("LampGreen", "Unlit/Color", Color(0.1f, 1, 0.3f, 1));
    // A value other than 0 or 1 gives green.
    return which == 0 ? red : which == 1 ? yellow : green;
}

std::shared_ptr<Material> CellMaterials::SignalHousing() {
    static auto m = Make("SignalHousing", "Standard", Color(0.1f, 0.1f, 0.1f, 1));
    return m;
}
