#pragma once
#include <memory>
#include <string>
#include <string_view>

class Texture;

// The pictures that sprites show, by name. Content registers them; a sprite whose name is not
// here is drawn as a placeholder.
class SpriteAtlas {
public:
    static void Register(std::string name, std::shared_ptr<Texture> picture);
    static std::shared_ptr<Texture> Find(std::string_view name);
    static void Clear();
};
