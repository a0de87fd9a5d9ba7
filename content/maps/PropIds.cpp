/*
 * Keeps one table with a row for each prop id and finds rows by id or by layout name. Both
 * searches walk the list that All() builds on its first call and return pointers into it, which
 * stay valid until the program ends because the list is never changed or moved.
 */
#include "content/maps/PropIds.h"

const std::vector<PropIds::Info>& PropIds::All() {
    using T = VXAssetType;
    using D = VXDrawDistance;
    // Ids are unique here, and so are names, which lets both searches stop at the first hit. The
    // last column is matched letter for letter when the templates are made: VXStreetLight,
    // VXVehicle, VXXmasTree and VXText select a component of their own there, so a typo in one of
    // them would yield a plain VXAsset instead.
    static const std::vector<Info> all{
        {GlassTower, "GlassTower", T::Building, D::Medium, "VXAsset"},
        {OfficeTower, "OfficeTower", T::Building, D::Medium, "VXAsset"},
        {OfficeBlock, "OfficeBlock", T::Building, D::Medium, "VXAsset"},
        {ShopTerrace, "ShopTerrace", T::Building, D::Medium, "VXAsset"},
        {Apartments, "Apartments", T::Building, D::Medium, "VXAsset"},
        {CornerShop, "CornerShop", T::Building, D::Medium, "VXAsset"},
        {House, "House", T::Building, D::Medium, "VXAsset"},
        {Bungalow, "Bungalow", T::Building, D::Medium, "VXAsset"},
        {Villa, "Villa", T::Building, D::Medium, "VXAsset"},
        {Warehouse, "Warehouse", T::Building, D::Medium, "VXAsset"},
        {Workshop, "Workshop", T::Building, D::Medium, "VXAsset"},
        {Factory, "Factory", T::Building, D::Medium, "VXAsset"},
        {DockShed, "DockShed", T::Building, D::Medium, "VXAsset"},
        {ContainerStack, "ContainerStack", T::Building, D::Medium, "VXAsset"},
        {HarbourCrane, "HarbourCrane", T::Building, D::Medium, "VXAsset"},
        {Pavilion, "Pavilion", T::Building, D::Medium, "VXAsset"},
        {Oak, "Oak", T::Tree, D::Medium, "VXAsset"},
        {Pine, "Pine", T::Tree, D::Medium, "VXAsset"},
        {Birch, "Birch", T::Tree, D::Medium, "VXAsset"},
        {DecoratedTree, "DecoratedTree", T::Tree, D::Medium, "VXXmasTree"},
        {StreetLight, "StreetLight", T::Misc, D::Near, "VXStreetLight"},
        {Hydrant, "Hydrant", T::Misc, D::Near, "VXWaterHydrant"},
        {StreetSign, "StreetSign", T::Misc, D::Near, "VXText"},
        {DistrictSign, "DistrictSign", T::Misc, D::Medium, "VXText"},
        {StationSign, "StationSign", T::Misc, D::Medium, "VXText"},
        {ParkedCar, "ParkedCar", T::Vehicles, D::Near, "VXVehicle"},
        {ParkedVan, "ParkedVan", T::Vehicles, D::Near, "VXVehicle"},
        {Water, "Water", T::Terrain, D::Always, "VXAsset"},
        {FireSite, "FireSite", T::Misc, D::Always, "VXFire"},
        {FireDepot, "FireDepot", T::Misc, D::Medium, "VXFireDepot"},
        {DepotGarage, "DepotGarage", T::Building, D::Always, "VXDepot"},
        {FuelStation, "FuelStation", T::Misc, D::Medium, "VXFuelStation"},
        {CarWash, "CarWash", T::Misc, D::Medium, "VXCarWash"},
        {TollGate, "TollGate", T::Misc, D::Medium, "VXTollGate"},
        {FerryGate, "FerryGate", T::Misc, D::Medium, "VXTollGate"},
        {WeatherZone, "WeatherZone", T::Misc, D::Always, "VXEffectTrigger"},
        {RoadZone, "RoadZone", T::Misc, D::Always, "VXEffectTrigger"},
        {CoverZone, "CoverZone", T::Misc, D::Always, "VXEffectTrigger"},
    };
    return all;
}

const PropIds::Info* PropIds::Find(int id) {
    for (const Info& i : All())
        if (i.id == id) return &i;
    // The ids have gaps between their groups: 104, for one, ends here. A caller with an id from
    // outside the enum must check for null.
    return nullptr;
}

const PropIds::Info* PropIds::Find(std::string_view name) {
    for (const Info& i : All())
        if (i.name == name) return &i;
    // The match is exact, capitals included: "Oak" gives the row of id 201, "oak" gives null.
    return nullptr;
}
