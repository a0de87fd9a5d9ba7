#pragma once

// The kind of a prop template, as flags; the world manager lists templates by exact kind for
// its seeded choices.
enum class VXAssetType : int {
    Tree = 1,
    Building = 2,
    Fence = 4,
    Terrain = 8,
    Misc = 16,
    Vehicles = 32,
};
