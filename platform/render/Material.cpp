/*
 * Holds the parts of a material that are too long for the header: copying, look-ups and
 * comparison. The look-ups search the property maps with a string_view and return a default by
 * value when the name is absent, so reading never adds an entry. Copies share their textures,
 * because the texture map holds shared pointers.
 */
#include "platform/render/Material.h"

#include "platform/render/RenderSystem.h"

Material::Material(std::string shaderName) : _shader(std::move(shaderName)) {
    // Render settings (which hold the sky material) go back to their defaults on engine reset.
    RenderSystem::EnsureRegistered();
}

std::shared_ptr<Material> Material::Copy() const {
    auto copy = Create(_shader);
    copy->name = name;
    copy->CopyPropertiesFrom(*this);
    return copy;
}

void Material::CopyPropertiesFrom(const Material& other) {
    if (&other == this) return;
    cullBackFaces = other.cullBackFaces;
    renderQueue = other.renderQueue;
    _floats = other._floats;
    _vectors = other._vectors;
    _textures = other._textures;
    _keywords = other._keywords;
}

float Material::GetFloat(std::string_view name) const {
    auto it = _floats.find(name);
    return it == _floats.end() ? 0.0f : it->second;
}

Vector4 Material::GetVector(std::string_view name) const {
    auto it = _vectors.find(name);
    return it == _vectors.end() ? Vector4() : it->second;
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
    auto it = _textures.find(name);
    return it == _textures.end() ? nullptr : it->second;
}

void Material::DisableKeyword(std::string_view keyword) {
    // The entry is found by string_view and erased through its iterator, so no std::string is
    // built. A keyword that is not enabled is left alone without an error.
    auto it = _keywords.find(keyword);
    if (it != _keywords.end()) _keywords.erase(it);
}

bool Material::SameContentAs(const Material& other) const {
    return _shader == other._shader && cullBackFaces == other.cullBackFaces && renderQueue == other.renderQueue &&
           _floats == other._floats && _vectors == other._vectors && _textures == other._textures &&
           _keywords == other._keywords;
}
