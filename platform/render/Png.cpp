/*
 * Converts between Image and PNG bytes through libpng's simplified API, and writes PNG files.
 * Image rows start at the bottom and PNG rows at the top, so both directions pass a negative
 * stride. Failures are logged and reported by an empty vector or false, and the libpng state is
 * freed on those paths.
 */
#include "platform/render/Png.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>

#include <png.h>

#include "platform/engine/Log.h"

std::vector<std::uint8_t> Png::Encode(const Image& image, bool withAlpha) {
    if (image.empty()) {
        Log::Error("Png: nothing to encode (empty image)");
        return {};
    }
    std::vector<std::uint8_t> rgb;
    // With alpha, libpng reads the image's own pixels, which relies on Color32 being four bytes in
    // the order r, g, b, a. Without alpha, a packed three-byte copy is made first.
    const void* source = image.pixels();
    if (!withAlpha) {
        rgb.resize(static_cast<std::size_t>(image.width()) * image.height() * 3);
        const Color32* p = image.pixels();
        for (std::size_t i = 0, n = static_cast<std::size_t>(image.width()) * image.height(); i < n; ++i) {
            rgb[i * 3] = p[i].r;
            rgb[i * 3 + 1] = p[i].g;
            rgb[i * 3 + 2] = p[i].b;
        }
        source = rgb.data();
    }
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = static_cast<png_uint_32>(image.width());
    img.height = static_cast<png_uint_32>(image.height());
    img.format = withAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    // A negative stride: our first row is the bottom one.
    const png_int_32 stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(img));
    // The first call has no buffer and only reports the size needed; the second one writes.
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&img, nullptr, &size, 0, source, stride, nullptr)) {
        Log::Error(std::string("Png: encoding failed: ") + img.message);
        png_image_free(&img);
        return {};
    }
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&img, out.data(), &size, 0, source, stride, nullptr)) {
        Log::Error(std::string("Png: encoding failed: ") + img.message);
        png_image_free(&img);
        return {};
    }
    // The second call stores the number of bytes it really wrote in size, so the buffer is cut to
    // that.
    out.resize(size);
    return out;
}

bool Png::Decode(std::span<const std::uint8_t> data, Image& out) {
    if (!LooksLikePng(data)) {
        Log::Error("Png: not a PNG file (" + std::to_string(data.size()) + " bytes)");
        return false;
    }
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, data.data(), data.size())) {
        Log::Error(std::string("Png: bad header: ") + img.message);
        png_image_free(&img);
        return false;
    }
    // Checked before the pixels are allocated. The product is taken in 64 bits so it cannot wrap,
    // and the limit of 2^28 pixels is 1 GiB of RGBA.
    if (img.width == 0 || img.height == 0 || static_cast<unsigned long long>(img.width) * img.height > (1ULL << 28)) {
        Log::Error("Png: unreasonable size");
        png_image_free(&img);
        return false;
    }
    // Has to be set between the two read calls: it asks libpng for the conversion, and the stride
    // below is computed from it.
    img.format = PNG_FORMAT_RGBA;
    // Decoding into a local image is what keeps out unchanged when the data turns out to be
    // damaged halfway.
    Image decoded(static_cast<int>(img.width), static_cast<int>(img.height));
    const png_int_32 stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(img));
    if (!png_image_finish_read(&img, nullptr, decoded.pixels(), stride, nullptr)) {
        Log::Error(std::string("Png: decoding failed: ") + img.message);
        png_image_free(&img);
        return false;
    }
    out = std::move(decoded);
    return true;
}

bool Png::WriteFile(const std::filesystem::path& path, const Image& image, bool withAlpha) {
    const std::vector<std::uint8_t> bytes = Encode(image, withAlpha);
    if (bytes.empty()) return false;
    std::filesystem::path temp = path;
    temp += ".tmp";
    {
        // The inner scope closes the stream before the rename. The temporary file sits beside the
        // target, so the rename stays within one directory.
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        if (!file) {
            Log::Error("Png: cannot write " + path.string());
            return false;
        }
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        file.flush();
        if (!file) {
            Log::Error("Png: cannot write " + path.string());
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::error_code ec;
    // Replaces an existing file of that name. If it fails, the temporary file is removed.
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        Log::Error("Png: cannot write " + path.string() + ": " + ec.message());
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}
