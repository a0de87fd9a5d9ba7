#pragma once
#include <optional>
#include <string_view>

#include "platform/json/JsonDict.h"

class SceneObject;

// The authored catalogue: the "_GameData_" template and the truck template of each vehicle,
// built from the data file gamedata/Catalogue.json of the content folder
// (GameDataProperties::ContentFolder), read again at every build so tuning needs no rebuild.
//
// "_GameData_" holds the catalogue component GameDataProperties with one child per vehicle
// (VehicleProperties, and below it groups of engine, paint, wheel, pump and upgrade items) and
// one child per depot modification, and the request gateway APIManager.
// A vehicle's truck template ("template" in the file) is the whole truck: its body, wheels,
// lamps, cameras, mirrors, sounds and accessories around the truck component
// (VehicleInputManager), built by TruckBuilder from the record's sizes.
//
// Errors in the data (unknown engine or gearbox keys, a missing template, bad values) are
// logged as "GameDataTemplate: ..." errors and the faulty part is left out.
class GameDataTemplate {
public:
    static constexpr std::string_view templateName = "_GameData_";
    static constexpr std::string_view dataResource = "Catalogue";

    // Registers "_GameData_" and the truck template of every vehicle the data file names.
    static void Register();

    // The parsed data file; none (logged) when it is missing or not a JSON object.
    static std::optional<JsonDict> LoadData();
    // Builds the catalogue tree under root from the data, with the catalogue and the gateway on
    // root; false when anything was left out.
    static bool Build(SceneObject& root, const JsonDict& data);
    // Builds the truck template of one vehicle record of the data; false on errors.
    static bool BuildTruck(SceneObject& root, const JsonDict& vehicle);
};
