/*
 * Gives an asset a transform cached on first use, empty custom data, and visibility by switching
 * its whole object.
 */
#include "world/VXAsset.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

Transform& VXAsset::Transf() {
    if (!_transf) _transf = &transform();
    return *_transf;
}

JsonValue VXAsset::SerializeCustom() { return JsonValue(); }

void VXAsset::DeSerializeCustom(const JsonValue&) {}

void VXAsset::Show(bool visible) { sceneObject().SetActive(visible); }
