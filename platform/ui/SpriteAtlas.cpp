/*
 * Keeps one program-wide map from names to shared pictures.
 */
#include "platform/ui/SpriteAtlas.h"

#include <map>

#include "platform/render/Texture.h"

namespace {
std::map<std::string, std::shared_ptr<Texture>, std::less<>>& Pictures() {
    // Built on first use and never deleted, so it is usable during static start-up and shutdown.
    static auto* pictures = new std::map<std::string, std::shared_ptr<Texture>, std::less<>>();
    return *pictures;
}
}  // namespace

void SpriteAtlas::Register(std::string name, std::shared_ptr<Texture> picture) {
    // Registering a name again replaces its picture.
    Pictures()[std::move(name)] = std::move(picture);
}

std::shared_ptr<Texture> SpriteAtlas::Find(std::string_view name) {
    auto it = Pictures().find(name);
    // The returned pointer shares ownership, so the picture survives a Clear while in use.
    return it == Pictures().end() ? nullptr : it->second;
}

void SpriteAtlas::Clear() { Pictures().clear(); }
