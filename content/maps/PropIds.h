#pragma once
#include <string_view>
#include <vector>

#include "world/VXAssetType.h"
#include "world/VXDrawDistance.h"

// The prop template ids that the city map names. Maps and saves refer to them: never renumber.
// The table says what each template must be (kind, culling class, prop class) and which custom
// item its map records carry, so the templates can be built to match the map.
class PropIds {
public:
    enum Id : int {
        // Buildings, one set per district look.
        GlassTower = 101,
        OfficeTower = 102,
        OfficeBlock = 103,
        ShopTerrace = 111,
        Apartments = 112,
        CornerShop = 113,
        House = 121,
        Bungalow = 122,
        Villa = 123,
        Warehouse = 131,
        Workshop = 132,
        Factory = 133,
        DockShed = 141,
        ContainerStack = 142,
        HarbourCrane = 143,
        Pavilion = 151,
        // Trees.
        Oak = 201,
        Pine = 202,
        Birch = 203,
        DecoratedTree = 204,  // a fir with lights that change colour
        // Street furniture.
        StreetLight = 301,
        Hydrant = 302,
        // Signs; custom [text, font size, [r, g, b, a], scale].
        StreetSign = 311,    // a street's name at a crossing
        DistrictSign = 312,  // a district's name where it begins
        StationSign = 313,   // the name over a station
        // Parked vehicles; custom [material index].
        ParkedCar = 401,
        ParkedVan = 402,
        // Terrain: a strip of open water 108 long along its heading and 44 wide.
        Water = 501,
        // Service points of the fire missions.
        FireSite = 601,   // custom [site number, access sides]
        FireDepot = 602,  // serves the fire station's destination slot
        DepotGarage = 603,
        FuelStation = 604,  // serves the fuel station's slot
        CarWash = 605,      // serves the car wash's slot
        TollGate = 606,     // custom [ferry false, price in ad values, active]; serves the gate's slot
        FerryGate = 607,    // custom [ferry true, price in ad values, active]; serves the gate's slot
        // Effect zones (triggers only); custom [1 outdoors / 0 covered, 2 snow / 1 rain].
        WeatherZone = 701,  // a whole cell: the border roads of a snow area and of its neighbours
        RoadZone = 702,     // the road through a station cell, outdoors
        CoverZone = 703,    // under a fuel station's canopy or in a car wash
    };

    struct Info {
        Id id;
        std::string_view name;  // the name layouts use
        VXAssetType type;
        VXDrawDistance drawDistance;
        std::string_view propClass;  // the VXAsset class on the template
    };

    static const std::vector<Info>& All();
    static const Info* Find(int id);
    static const Info* Find(std::string_view name);
};
