/*
 * Translates between layer names and numbers through one table shared by the whole program, where
 * an empty string marks a layer without a name.
 */
#include "platform/physics/LayerMask.h"

#include <array>

namespace {
// Built on first use, so it is ready even for code that runs during static initialisation.
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

int LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
    int mask = 0;
    // An unknown name gives -1, which Of turns into 0, so it leaves the mask unchanged.
    for (std::string_view name : layerNames) mask |= Of(NameToLayer(name));
    return mask;
}

int LayerMask::NameToLayer(std::string_view layerName) {
    // Without this check an empty name would match the first unnamed layer.
    if (layerName.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < 32; ++i)
        if (names[static_cast<std::size_t>(i)] == layerName) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= 32) return {};
    return Names()[static_cast<std::size_t>(layer)];
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= 32) return;
    Names()[static_cast<std::size_t>(layer)] = std::move(name);
}
