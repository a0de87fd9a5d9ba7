#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/engine/Object.h"
#include "platform/math/Color.h"
#include "platform/math/Vector4.h"
#include "platform/render/Texture.h"

// How a surface is drawn: a shader name and named properties (floats, colours and vectors,
// textures). Materials have identity and are shared through std::shared_ptr: renderers that
// hold the same material show every change to it.
//
// The software rasteriser reads "_Color" (the main colour, white when unset), "_MainTex" (the
// main texture), "_Intensity" with "_EmissionColor" (a glow added to the light falling on the
// surface) and the shader name: names starting with "Unlit/" are not lit. Back faces are
// culled unless cullBackFaces is false.
class Material : public Object {
public:
    explicit Material(std::string shaderName = "Standard");
    static std::shared_ptr<Material> Create(std::string shaderName = "Standard") {
        return std::make_shared<Material>(std::move(shaderName));
    }
    // A new material with this one's name, shader and every property; later changes to either
    // do not touch the other.
    std::shared_ptr<Material> Copy() const;

    std::string name;
    bool cullBackFaces = true;
    int renderQueue = 2000;

    const std::string& shader() const { return _shader; }
    void SetShader(std::string shaderName) { _shader = std::move(shaderName); }
    bool IsUnlit() const { return _shader.starts_with("Unlit/"); }

    // Makes this material's properties (and cull flag and render queue) exactly those of
    // other; the shader and name stay. Together with SetShader this is a full copy onto an
    // existing material, which every holder of this material then shows.
    void CopyPropertiesFrom(const Material& other);

    // Named properties. A missing float reads 0, a missing colour or vector clear (all 0), a
    // missing texture none. Colours and vectors share one table, as on a GPU.
    void SetFloat(std::string_view name, float value) { _floats[std::string(name)] = value; }
    float GetFloat(std::string_view name) const;
    void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
    int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
    bool HasFloat(std::string_view name) const { return _floats.find(name) != _floats.end(); }

    void SetColor(std::string_view name, Color value) { _vectors[std::string(name)] = Vector4(value); }
    Color GetColor(std::string_view name) const { return Color(GetVector(name)); }
    void SetVector(std::string_view name, Vector4 value) { _vectors[std::string(name)] = value; }
    Vector4 GetVector(std::string_view name) const;
    bool HasColor(std::string_view name) const { return _vectors.find(name) != _vectors.end(); }

    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
        _textures[std::string(name)] = std::move(texture);
    }
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    bool HasTexture(std::string_view name) const { return _textures.find(name) != _textures.end(); }

    // Any kind of property by that name.
    bool HasProperty(std::string_view name) const { return HasFloat(name) || HasColor(name) || HasTexture(name); }

    // "_Color", white when unset.
    Color color() const { return HasColor("_Color") ? GetColor("_Color") : Color::white; }
    void SetColor(Color value) { SetColor("_Color", value); }
    // "_MainTex".
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture("_MainTex", std::move(texture)); }

    void EnableKeyword(std::string_view keyword) { _keywords.emplace(keyword); }
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const { return _keywords.find(keyword) != _keywords.end(); }

    // Same shader, flags and properties (textures by identity).
    bool SameContentAs(const Material& other) const;

    const std::map<std::string, float, std::less<>>& floats() const { return _floats; }
    const std::map<std::string, Vector4, std::less<>>& vectors() const { return _vectors; }
    const std::map<std::string, std::shared_ptr<Texture>, std::less<>>& textures() const { return _textures; }

private:
    std::string _shader;
    std::map<std::string, float, std::less<>> _floats;
    std::map<std::string, Vector4, std::less<>> _vectors;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> _textures;
    std::set<std::string, std::less<>> _keywords;
};
