#pragma once

class VXManager;

// The world manager of the city as the world scene sets it up: the city's cell, arrow, prop and
// quality templates, and its pedestrians (up to the manager's cap) with their node template.
struct CityWorld {
    // A new, awake manager on an object of its own; the map is loaded by the caller.
    static VXManager* CreateManager(int randomSeed = 0);
};
