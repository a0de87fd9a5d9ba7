/*
 * Collects the templates of cells, arrows, props and pedestrians into one new VXManager and
 * returns it with its object switched on.
 */
#include "content/maps/CityWorld.h"

#include "content/anim/Pedestrians.h"
#include "content/cells/CityCells.h"
#include "content/props/PropTemplates.h"
#include "platform/engine/SceneObject.h"
#include "world/VXManager.h"

VXManager* CityWorld::CreateManager(int randomSeed) {
    SceneObject* o = SceneObject::Create("VXManager");
    o->SetActive(false);  // set up before it wakes
    auto* m = o->AddComponent<VXManager>();
    m->CellPrefabs = CityCells::CellPrefabs();
    m->DirectionPrefabs = CityCells::DirectionPrefabs();
    m->Assets = PropTemplates::Assets();
    m->Quality = PropTemplates::Quality();
    m->RandomSeed = randomSeed;
    m->NPCPrefabs = pedestrians::Templates();
    pedestrians::ReadAnimation();
    m->NPCWaypoint = &pedestrians::Waypoint();
    // Activation wakes the manager, so a setting it reads on waking has to be assigned above this
    // line.
    o->SetActive(true);
    return m;
}
