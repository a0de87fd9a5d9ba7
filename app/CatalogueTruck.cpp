/*
 * Looks one truck record up by id in the catalogue held by the gamedata template, with the content
 * folder set before that template is registered and instantiated.
 */
#include "app/CatalogueTruck.h"

#include <cstdio>

#include "app/Options.h"
#include "content/gamedata/GameDataTemplate.h"
#include "core/GameDataProperties.h"
#include "core/VehicleProperties.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"

VehicleProperties* CatalogueTruck::Find(const Options& options, int id, const char* who, bool withTemplate) {
    GameDataProperties::SetContentFolder(options.contentFolder);
    GameDataTemplate::Register();
    const Template* gameData = Template::Find(GameDataTemplate::templateName);
    GameDataProperties* catalogue = gameData ? Instantiate(*gameData)->GetComponent<GameDataProperties>() : nullptr;
    VehicleProperties* record = catalogue ? catalogue->GetVehicle(id) : nullptr;
    // A missing template, catalogue or id has already left record null here, so those cases and an
    // unusable Prefab share the one message below.
    if (record && withTemplate && !(record->Prefab && record->Prefab->Valid())) record = nullptr;
    if (!record)
        std::fprintf(stderr, "%s: no truck %d in the catalogue of %s\n", who, id,
                     (options.contentFolder / "gamedata").string().c_str());
    return record;
}
