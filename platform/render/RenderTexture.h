#pragma once
#include <memory>
#include <vector>

#include "platform/render/Texture.h"

enum class RenderTextureFormat { ARGB32, RGB565, Default };

// An image that a camera renders into (its target texture). Pixel reads go through the active
// render texture: set RenderTexture::active, then Texture2D::ReadPixels.
class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, int depth = 24, RenderTextureFormat format = RenderTextureFormat::ARGB32);
    static std::shared_ptr<RenderTexture> Create(int width, int height, int depth = 24,
                                                 RenderTextureFormat format = RenderTextureFormat::ARGB32) {
        return std::make_shared<RenderTexture>(width, height, depth, format);
    }

    int width() const override { return _image.width(); }
    int height() const override { return _image.height(); }
    // Bits of the depth buffer (0: none). The rasteriser always tests depth while drawing;
    // this is kept for callers that ask.
    int depth() const { return _depth; }
    RenderTextureFormat format() const { return _format; }
    const Image& image() const override { return _image; }
    // For the renderer and the widget pass; call MarkChanged after drawing.
    Image& mutableImage() { return _image; }
    void MarkChanged() { BumpVersion(); }

    // The source of Texture2D::ReadPixels; none by default.
    static inline std::shared_ptr<RenderTexture> active;

    // A render texture from the pool of temporaries (a matching released one when there is
    // one, else a new one). Give it back with ReleaseTemporary.
    static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depth = 0,
                                                       RenderTextureFormat format = RenderTextureFormat::ARGB32);
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);
    // Forgets the pool and the active texture (engine reset).
    static void ResetAll();
    static std::size_t PooledCount();

private:
    Image _image;
    int _depth;
    RenderTextureFormat _format;
};
