#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

// Layers are the SceneObject::layer numbers 0..31; a layer mask is a bit mask of them
// (bit n for layer n). Named layers: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast",
// 4 "Water", 5 "UI"; the game may name the others.
struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int mask) : value(mask) {}
    constexpr operator int() const { return value; }

    // The mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> layerNames);
    // The layer of a name, or -1.
    static int NameToLayer(std::string_view layerName);
    // The name of a layer, or "" when it has none.
    static std::string LayerToName(int layer);
    static void SetLayerName(int layer, std::string name);
    // The mask with only this layer's bit; 0 for a layer outside 0..31.
    static constexpr int Of(int layer) { return layer >= 0 && layer < 32 ? static_cast<int>(1u << layer) : 0; }
    static constexpr bool Contains(int mask, int layer) { return (mask & Of(layer)) != 0; }
};
