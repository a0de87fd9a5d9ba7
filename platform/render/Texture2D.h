#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/math/Color.h"
#include "platform/render/Color32.h"
#include "platform/render/RectInt.h"
#include "platform/render/Texture.h"

enum class TextureFormat { RGB24, RGBA32 };

// A texture whose pixels the game sets or reads back from a render target. Changes made with
// SetPixel(s) and ReadPixels are staged: renderers and widgets see them after Apply(), as on a
// GPU. RGB24 textures keep every alpha at 1.
class Texture2D : public Texture {
public:
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32);
    static std::shared_ptr<Texture2D> Create(int width, int height, TextureFormat format = TextureFormat::RGBA32) {
        return std::make_shared<Texture2D>(width, height, format);
    }

    int width() const override { return _staged.width(); }
    int height() const override { return _staged.height(); }
    TextureFormat format() const { return _format; }
    const Image& image() const override { return _applied; }

    // The staged pixels (outside the texture: transparent black, writes ignored).
    Color GetPixel(int x, int y) const { return _staged.GetPixel(x, y).ToColor(); }
    Color32 GetPixel32(int x, int y) const { return _staged.GetPixel(x, y); }
    void SetPixel(int x, int y, Color c) { SetPixel32(x, y, Color32::FromColor(c)); }
    void SetPixel32(int x, int y, Color32 c);
    std::vector<Color32> GetPixels32() const;
    // Needs exactly width * height pixels, bottom row first; otherwise logs and changes nothing.
    bool SetPixels32(std::span<const Color32> pixels);
    bool SetPixels(std::span<const Color> pixels);
    // Replaces all staged pixels with image's (resizing the texture to it).
    void SetImage(const Image& image);
    // The staged pixels, for bulk edits.
    Image& stagedImage() { return _staged; }
    const Image& stagedImage() const { return _staged; }

    // Makes the staged pixels what renderers and widgets see.
    void Apply();
    // Copies source (in pixels of the active render target, from its lower-left corner) into
    // the staged pixels at (destX, destY). Parts outside either are skipped. Without an active
    // render target there is nothing to read: logs an error.
    void ReadPixels(RectInt source, int destX, int destY);
    // New size and format; the content becomes transparent black (staged and applied).
    void Reinitialize(int width, int height, TextureFormat format);
    void Reinitialize(int width, int height) { Reinitialize(width, height, _format); }

    // Encodes the staged pixels. quality is clamped to [1, 100]. Empty on failure.
    std::vector<std::uint8_t> EncodeToJPG(int quality = 75) const;
    std::vector<std::uint8_t> EncodeToPNG() const;
    // Decodes a JPEG or PNG file into the texture (resized to it) and applies it. With an
    // expected size (>= 0), a picture of another size is refused. Bad data logs an error and
    // leaves the texture as it was.
    bool LoadImage(std::span<const std::uint8_t> data, int expectedWidth = -1, int expectedHeight = -1);

private:
    TextureFormat _format;
    Image _staged;
    Image _applied;
};
