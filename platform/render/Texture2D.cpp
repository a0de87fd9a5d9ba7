/*
 * Holds a texture's pixels twice: edits, pixel reads and encoding use _staged, and Apply copies it
 * into _applied and raises the version. Reinitialize and LoadImage update both images themselves,
 * while the other writers need an Apply afterwards. Each path that writes pixels to an RGB24
 * texture sets alpha to 255.
 */
#include "platform/render/Texture2D.h"

#include <algorithm>
#include <string>

#include "platform/engine/Log.h"
#include "platform/render/Jpeg.h"
#include "platform/render/Png.h"
#include "platform/render/RenderTexture.h"

namespace {
// RGB24 pixels are also stored as Color32, so their unused alpha is held at full.
Color32 Opaque(Color32 c) { return {c.r, c.g, c.b, 255}; }
}  // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format) : _format(format) {
    Reinitialize(width, height, format);
}

// Drops the old pixels, staged and applied alike. Sides below 1 are raised to 1, so the texture
// always gets at least one pixel here.
void Texture2D::Reinitialize(int width, int height, TextureFormat format) {
    _format = format;
    const Color32 blank = format == TextureFormat::RGB24 ? Color32(0, 0, 0, 255) : Color32(0, 0, 0, 0);
    _staged.Resize(std::max(1, width), std::max(1, height), blank);
    _applied = _staged;
    BumpVersion();
}

void Texture2D::SetPixel32(int x, int y, Color32 c) {
    _staged.SetPixel(x, y, _format == TextureFormat::RGB24 ? Opaque(c) : c);
}

std::vector<Color32> Texture2D::GetPixels32() const {
    return std::vector<Color32>(_staged.pixels(), _staged.pixels() + static_cast<std::size_t>(width()) * height());
}

// A wrong count writes nothing: a 4 x 2 texture takes exactly 8 pixels.
bool Texture2D::SetPixels32(std::span<const Color32> pixels) {
    const std::size_t n = static_cast<std::size_t>(width()) * height();
    if (pixels.size() != n) {
        Log::Error("Texture2D: SetPixels32 needs " + std::to_string(n) + " pixels, got " +
                   std::to_string(pixels.size()));
        return false;
    }
    Color32* out = _staged.pixels();
    for (std::size_t i = 0; i < n; ++i) out[i] = _format == TextureFormat::RGB24 ? Opaque(pixels[i]) : pixels[i];
    return true;
}

// The count is checked by SetPixels32, so a wrong one fails there with its error message.
bool Texture2D::SetPixels(std::span<const Color> pixels) {
    std::vector<Color32> bytes(pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) bytes[i] = Color32::FromColor(pixels[i]);
    return SetPixels32(bytes);
}

// The texture takes on the image's size but keeps its own format.
void Texture2D::SetImage(const Image& image) {
    if (image.empty()) {
        Log::Error("Texture2D: SetImage with an empty image");
        return;
    }
    _staged = image;
    // No clip rectangle set on the source image may stay in force for later drawing.
    _staged.ResetClipRect();
    if (_format == TextureFormat::RGB24)
        for (Color32 *p = _staged.pixels(), *end = p + static_cast<std::size_t>(width()) * height(); p != end; ++p)
            p->a = 255;
}

void Texture2D::Apply() {
    // A copy rather than a move, so further edits build on the same pixels.
    _applied = _staged;
    BumpVersion();
}

void Texture2D::ReadPixels(RectInt source, int destX, int destY) {
    const auto& rt = RenderTexture::active;
    if (!rt) {
        Log::Error("Texture2D: ReadPixels without an active render texture");
        return;
    }
    const Image& from = rt->image();
    // The source part that exists, then the part of it that fits at the destination.
    RectInt src = RectInt::Intersect(source, from.bounds());
    if (src.empty()) return;
    // Pixels cut off at the source's left or bottom shift the destination by as much. Reading x =
    // -2, width 4 to destX 10 leaves columns 0 and 1, which land at 10 + (0 + 2) = 12 and 13.
    const int dx = destX + (src.x - source.x), dy = destY + (src.y - source.y);
    const RectInt dst = RectInt::Intersect({dx, dy, src.width, src.height}, _staged.bounds());
    for (int y = dst.y; y < dst.yMax(); ++y) {
        // The destination may cut off the left or bottom too: with destX -3 and source x 0, dx is
        // -3 and dst.x is 0, so reading starts at source column 3.
        const Color32* in = from.Row(src.y + (y - dy)) + src.x + (dst.x - dx);
        Color32* out = _staged.Row(y) + dst.x;
        for (int x = 0; x < dst.width; ++x) out[x] = _format == TextureFormat::RGB24 ? Opaque(in[x]) : in[x];
    }
}

// Encodes the staged pixels, so edits not yet applied are included.
std::vector<std::uint8_t> Texture2D::EncodeToJPG(int quality) const { return Jpeg::Encode(_staged, quality); }

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const {
    return Png::Encode(_staged, _format == TextureFormat::RGBA32);
}

// The format is chosen from the data itself. Decoding goes into a local image, so a failure leaves
// the texture and its version as they were.
bool Texture2D::LoadImage(std::span<const std::uint8_t> data, int expectedWidth, int expectedHeight) {
    Image decoded;
    bool ok = false;
    if (Png::LooksLikePng(data)) {
        ok = Png::Decode(data, decoded);
        // A negative expected side accepts any size: 64 and -1 take every PNG that is 64 wide.
        if (ok && ((expectedWidth >= 0 && decoded.width() != expectedWidth) ||
                   (expectedHeight >= 0 && decoded.height() != expectedHeight))) {
            Log::Error("Texture2D: image of " + std::to_string(decoded.width()) + " x " +
                       std::to_string(decoded.height()) + " where " + std::to_string(expectedWidth) + " x " +
                       std::to_string(expectedHeight) + " was expected");
            ok = false;
        }
    } else if (Jpeg::LooksLikeJpeg(data)) {
        // The expected size goes to the decoder here, so no check follows as it does for PNG.
        ok = Jpeg::Decode(data, decoded, expectedWidth, expectedHeight);
    } else {
        Log::Error("Texture2D: LoadImage needs a JPEG or PNG file");
    }
    if (!ok) return false;
    _staged = std::move(decoded);
    if (_format == TextureFormat::RGB24)
        for (Color32 *p = _staged.pixels(), *end = p + static_cast<std::size_t>(width()) * height(); p != end; ++p)
            p->a = 255;
    Apply();
    return true;
}
