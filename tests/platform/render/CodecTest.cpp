/*
 * Sends small generated pictures through the JPEG and PNG codecs and through Texture2D::LoadImage,
 * which accepts both. JPEG results are compared within a tolerance and PNG results exactly. Files
 * that are cut, foreign or of the wrong size must be refused, with the target picture left as it
 * was and, where a LogCapture is watching, an error in the log.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/engine/Log.h"
#include "platform/render/Jpeg.h"
#include "platform/render/Png.h"
#include "platform/render/Texture2D.h"
#include "tests/platform/render/RenderTestSupport.h"

namespace {
// Smooth colours (JPEG's good case) with an asymmetric feature so a flipped picture shows.
Image Gradient(int w, int h) {
    // Both sides must be at least 2, since the colours divide by w - 1 and h - 1. Red grows from 0
    // to 255 along x and green along y, so a picture mirrored either way no longer matches. For a
    // width of 8, x = 1 gives 255 / 7 = 36.
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.SetPixel(x, y,
                         Color32(static_cast<std::uint8_t>(x * 255 / (w - 1)),
                                 static_cast<std::uint8_t>(y * 255 / (h - 1)), 96, 255));
    return img;
}

// The largest difference in a single colour channel over all pixels. Alpha is left out, which the
// PNG test needs when it drops alpha. The loops follow the size of the first image, so callers
// check that the sizes agree beforehand.
int MaxDifference(const Image& a, const Image& b) {
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const Color32 p = a.GetPixel(x, y), q = b.GetPixel(x, y);
            worst = std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
        }
    return worst;
}
}  // namespace

TEST(Jpeg, RoundTripStaysCloseAtEachQuality) {
    const Image original = Gradient(64, 48);
    struct Case {
        int quality, tolerance;
    } cases[] = {{100, 4}, {75, 10}, {30, 24}};
    // Starts at the maximum so that the first case passes. The cases must stay sorted from high to
    // low quality for the size comparison to hold.
    std::size_t previousSize = SIZE_MAX;
    for (const Case& c : cases) {
        const auto bytes = Jpeg::Encode(original, c.quality);
        ASSERT_FALSE(bytes.empty());
        EXPECT_LT(bytes.size(), previousSize) << "lower quality, smaller file";
        previousSize = bytes.size();
        Image decoded;
        ASSERT_TRUE(Jpeg::Decode(bytes, decoded, 64, 48));
        ASSERT_EQ(decoded.width(), 64);
        ASSERT_EQ(decoded.height(), 48);
        EXPECT_LE(MaxDifference(original, decoded), c.tolerance) << "quality " << c.quality;
        // JPEG stores no alpha, so decoded pixels have to come out opaque.
        EXPECT_EQ(decoded.GetPixel(0, 0).a, 255);
        int w = 0, h = 0;
        ASSERT_TRUE(Jpeg::ReadSize(bytes, w, h));
        EXPECT_EQ(w, 64);
        EXPECT_EQ(h, 48);
    }
}

TEST(Jpeg, RefusesTheWrongSize) {
    const auto bytes = Jpeg::Encode(Gradient(32, 16), 75);
    // A -1 leaves that side unchecked, so 32 x -1 is accepted, while 32 x 17 fails for being one
    // row off.
    struct Case {
        int w, h;
        bool ok;
    } cases[] = {{32, 16, true}, {-1, -1, true}, {16, 32, false}, {32, 17, false}, {512, 512, false}, {32, -1, true}};
    for (const Case& c : cases) {
        LogCapture cap;
        // A 1 x 1 picture serves as a marker: if its width is still 1 after a refusal, the decoder
        // did not replace it.
        Image out(1, 1, Color32(1, 2, 3, 4));
        EXPECT_EQ(Jpeg::Decode(bytes, out, c.w, c.h), c.ok) << c.w << " x " << c.h;
        if (!c.ok) {
            EXPECT_EQ(out.width(), 1) << "left untouched";
            EXPECT_TRUE(cap.ContainsError("Jpeg: size 32 x 16 where"));
        }
    }
}

TEST(Jpeg, RefusesBrokenFilesWithoutCrashing) {
    const auto bytes = Jpeg::Encode(Gradient(64, 64), 75);
    // Makes sure that the cut at 150 bytes really shortens the file.
    ASSERT_GT(bytes.size(), 200u);
    // Cut anywhere from inside the header to just before the end marker.
    for (std::size_t keep :
         {std::size_t(0), std::size_t(2), std::size_t(20), std::size_t(150), bytes.size() / 2, bytes.size() - 3}) {
        LogCapture cap;
        std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(keep));
        Image out;
        EXPECT_FALSE(Jpeg::Decode(cut, out, 64, 64)) << "kept " << keep;
        EXPECT_TRUE(out.empty());
        EXPECT_GE(cap.ErrorCount(), 1u);
    }
    // Same length as the good file but without the JPEG start marker, so it has to be turned away
    // as a foreign format and not as a damaged one.
    std::vector<std::uint8_t> garbage(bytes.size(), 0x5A);
    Image out;
    LogCapture cap;
    EXPECT_FALSE(Jpeg::Decode(garbage, out));
    EXPECT_TRUE(cap.ContainsError("Jpeg: not a JPEG file"));
}

TEST(Png, RoundTripIsExactAndKeepsOrientation) {
    Image img = Gradient(17, 9);
    img.SetPixel(0, 0, Color32(1, 2, 3, 40));  // bottom-left, translucent
    for (bool alpha : {true, false}) {
        const auto bytes = Png::Encode(img, alpha);
        ASSERT_TRUE(Png::LooksLikePng(bytes));
        Image back;
        ASSERT_TRUE(Png::Decode(bytes, back));
        ASSERT_EQ(back.width(), 17);
        ASSERT_EQ(back.height(), 9);
        // Without alpha the translucent corner keeps its colour and comes back opaque. Together
        // with the opposite corner below it would reveal a flipped picture.
        EXPECT_EQ(back.GetPixel(0, 0), Color32(1, 2, 3, alpha ? 40 : 255));
        EXPECT_EQ(back.GetPixel(16, 8), img.GetPixel(16, 8));
        EXPECT_EQ(MaxDifference(img, back), 0);
    }
}

TEST(Png, FileOnDiskIsTopRowFirst) {
    TempFolder dir;
    ASSERT_FALSE(dir.path().empty());
    Image img(2, 2, Color32(0, 0, 0, 255));
    img.SetPixel(0, 1, Color32(255, 0, 0, 255));  // top-left as a viewer sees it
    const auto path = dir.path() / "shot.png";
    ASSERT_TRUE(Png::WriteFile(path, img, false));
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Image back;
    ASSERT_TRUE(Png::Decode(bytes, back));
    EXPECT_EQ(back.GetPixel(0, 1), Color32(255, 0, 0, 255));
    // No temporary file may remain beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "shot.png.tmp"));

    LogCapture cap;
    // The folder does not exist, so the write has to fail with a logged error.
    EXPECT_FALSE(Png::WriteFile(dir.path() / "missing" / "x.png", img));
    EXPECT_TRUE(cap.ContainsError("Png: cannot write"));
    std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2));
    EXPECT_FALSE(Png::Decode(cut, back));
}

TEST(Texture2D, LoadImageTakesJpegAndPngAndChecksSize) {
    auto tex = Texture2D::Create(2, 2);
    const Image img = Gradient(8, 4);
    ASSERT_TRUE(tex->LoadImage(Png::Encode(img), 8, 4));
    EXPECT_EQ(tex->width(), 8);
    EXPECT_EQ(tex->image(), img) << "loading applies";
    // Without a size any dimensions are accepted, and the same call recognises JPEG as well as PNG
    // from the bytes.
    ASSERT_TRUE(tex->LoadImage(Jpeg::Encode(img, 90)));
    EXPECT_EQ(tex->height(), 4);
    LogCapture cap;
    EXPECT_FALSE(tex->LoadImage(Png::Encode(Gradient(4, 4)), 8, 4));
    EXPECT_FALSE(tex->LoadImage(Jpeg::Encode(Gradient(4, 4), 90), 8, 4));
    const std::vector<std::uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
    EXPECT_FALSE(tex->LoadImage(text));
    // One error per refusal: the PNG and the JPEG that are 4 x 4 where 8 x 4 is asked for, and the
    // text that is neither format.
    EXPECT_EQ(cap.ErrorCount(), 3u);
    EXPECT_EQ(tex->width(), 8) << "a refused file leaves the texture";
}
