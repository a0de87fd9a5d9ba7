#pragma once
#include <memory>
#include <string>

#include "platform/engine/Object.h"
#include "platform/render/Image.h"

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp };

// What materials and widgets show: a 2D texture or a render texture. Textures have identity
// and are shared through std::shared_ptr.
class Texture : public Object {
public:
    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;

    virtual int width() const = 0;
    virtual int height() const = 0;
    // The pixels that renderers and widgets draw from.
    virtual const Image& image() const = 0;
    // Goes up each time image() changes, so drawers can cache derived data.
    std::uint64_t version() const { return _version; }

protected:
    void BumpVersion() { ++_version; }

private:
    std::uint64_t _version = 0;
};
