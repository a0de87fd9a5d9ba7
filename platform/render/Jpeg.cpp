/*
 * Compresses images to JPEG bytes in memory and decompresses them again through libturbojpeg. Each
 * call creates its own library handle, held by a small owner that releases it on every return
 * path. Decode checks the signature, then the header, then the size, and only after that allocates
 * pixels. Encode and Decode log their failures, while ReadSize just returns false.
 */
#include "platform/render/Jpeg.h"

#include <algorithm>
#include <string>

#include <turbojpeg.h>

#include "platform/engine/Log.h"

namespace {
// Owns a turbojpeg handle.
struct TjHandle {
    tjhandle h;
    explicit TjHandle(tjhandle handle) : h(handle) {}
    ~TjHandle() {
        if (h) tjDestroy(h);
    }
    // A copy would destroy the same handle twice.
    TjHandle(const TjHandle&) = delete;
    TjHandle& operator=(const TjHandle&) = delete;
};

// Copies the library's message into a string, so it does not depend on the handle's lifetime.
std::string TjError(tjhandle h) { return tjGetErrorStr2(h); }
}  // namespace

std::vector<std::uint8_t> Jpeg::Encode(const Image& image, int quality) {
    if (image.empty()) {
        Log::Error("Jpeg: nothing to encode (empty image)");
        return {};
    }
    TjHandle tj(tjInitCompress());
    if (!tj.h) {
        Log::Error("Jpeg: cannot start the encoder");
        return {};
    }
    quality = std::clamp(quality, 1, 100);
    // Starting from null and 0 lets the library allocate the output, which then has to be released
    // with tjFree, also after a failure.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Our rows run bottom-up; the file's run top-down.
    const int rc = tjCompress2(tj.h, reinterpret_cast<const unsigned char*>(image.pixels()), image.width(),
                               image.width() * 4, image.height(), TJPF_RGBA, &buffer, &size, TJSAMP_420, quality,
                               TJFLAG_BOTTOMUP | TJFLAG_ACCURATEDCT);
    std::vector<std::uint8_t> out;
    if (rc == 0 && buffer)
        out.assign(buffer, buffer + size);
    else
        Log::Error("Jpeg: encoding failed: " + TjError(tj.h));
    if (buffer) tjFree(buffer);
    return out;
}

bool Jpeg::ReadSize(std::span<const std::uint8_t> data, int& width, int& height) {
    if (data.empty()) return false;
    TjHandle tj(tjInitDecompress());
    if (!tj.h) return false;
    int w = 0, h = 0, subsamp = 0, colorspace = 0;
    if (tjDecompressHeader3(tj.h, data.data(), static_cast<unsigned long>(data.size()), &w, &h, &subsamp,
                            &colorspace) != 0)
        return false;
    // Written only once the header has been read, so the caller's values survive a failure.
    width = w;
    height = h;
    return true;
}

bool Jpeg::Decode(std::span<const std::uint8_t> data, Image& out, int expectedWidth, int expectedHeight) {
    if (!LooksLikeJpeg(data)) {
        Log::Error("Jpeg: not a JPEG file (" + std::to_string(data.size()) + " bytes)");
        return false;
    }
    TjHandle tj(tjInitDecompress());
    if (!tj.h) {
        Log::Error("Jpeg: cannot start the decoder");
        return false;
    }
    int w = 0, h = 0, subsamp = 0, colorspace = 0;
    if (tjDecompressHeader3(tj.h, data.data(), static_cast<unsigned long>(data.size()), &w, &h, &subsamp,
                            &colorspace) != 0) {
        Log::Error("Jpeg: bad header: " + TjError(tj.h));
        return false;
    }
    // The limit is 268435456 pixels, 1 GiB at four bytes each; 16384 x 16384 just passes. The
    // product is widened first because two large sides would overflow int.
    if (w <= 0 || h <= 0 || static_cast<long long>(w) * h > (1LL << 28)) {
        Log::Error("Jpeg: unreasonable size " + std::to_string(w) + " x " + std::to_string(h));
        return false;
    }
    // Each side is checked on its own, so a negative value lifts the check for that side only.
    if ((expectedWidth >= 0 && w != expectedWidth) || (expectedHeight >= 0 && h != expectedHeight)) {
        Log::Error("Jpeg: size " + std::to_string(w) + " x " + std::to_string(h) + " where " +
                   std::to_string(expectedWidth) + " x " + std::to_string(expectedHeight) + " was expected");
        return false;
    }
    // Decoding goes into a local image that is moved to out only on success; a failure halfway
    // leaves the caller's picture intact.
    Image decoded(w, h);
    // A truncated file decodes with a warning only; stop on it, half a picture is no picture.
    if (tjDecompress2(tj.h, data.data(), static_cast<unsigned long>(data.size()),
                      reinterpret_cast<unsigned char*>(decoded.pixels()), w, w * 4, h, TJPF_RGBA,
                      TJFLAG_BOTTOMUP | TJFLAG_STOPONWARNING) != 0) {
        Log::Error("Jpeg: decoding failed: " + TjError(tj.h));
        return false;
    }
    out = std::move(decoded);
    return true;
}
