/*
 * Follows pixels between a texture's staged copy, its published image, the active render texture
 * and the JPEG encoder. SetPixel, SetPixels32 and ReadPixels write to the staged copy, which
 * GetPixel32 reads back at once, while image() shows a change after Apply. The remaining test
 * covers the pool of temporary render textures, a global that Engine::Reset empties.
 */
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/render/Jpeg.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "tests/platform/render/RenderTestSupport.h"

class TextureTest : public RenderTest {};

TEST_F(TextureTest, PixelChangesShowAfterApply) {
    auto tex = Texture2D::Create(4, 4);
    const auto before = tex->version();
    tex->SetPixel(1, 2, Color::red);
    EXPECT_EQ(tex->GetPixel32(1, 2), Color32(255, 0, 0, 255));
    EXPECT_EQ(tex->image().GetPixel(1, 2), Color32(0, 0, 0, 0)) << "not yet applied";
    tex->Apply();
    EXPECT_EQ(tex->image().GetPixel(1, 2), Color32(255, 0, 0, 255));
    EXPECT_GT(tex->version(), before);
}

TEST_F(TextureTest, FormatsAndBulkPixels) {
    auto rgb = Texture2D::Create(2, 1, TextureFormat::RGB24);
    // The alpha of 5 is dropped and reads back as 255. The untouched neighbour is opaque black for
    // the same reason, whereas a new RGBA32 texture starts at alpha 0.
    rgb->SetPixel32(0, 0, Color32(10, 20, 30, 5));
    EXPECT_EQ(rgb->GetPixel32(0, 0).a, 255) << "RGB24 has no alpha";
    EXPECT_EQ(rgb->GetPixel32(1, 0), Color32(0, 0, 0, 255));
    auto rgba = Texture2D::Create(2, 1, TextureFormat::RGBA32);
    const std::vector<Color32> two = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    ASSERT_TRUE(rgba->SetPixels32(two));
    EXPECT_EQ(rgba->GetPixels32(), two);
    LogCapture cap;
    const std::vector<Color32> three(3);
    // A list of the wrong length is refused as a whole: the call returns false, logs both counts
    // and leaves the earlier two pixels as they were.
    EXPECT_FALSE(rgba->SetPixels32(three));
    EXPECT_TRUE(cap.ContainsError("Texture2D: SetPixels32 needs 2 pixels, got 3"));
    EXPECT_EQ(rgba->GetPixels32(), two);
    // Changing the size discards the old contents, so pixel (0, 0) is transparent black again.
    rgba->Reinitialize(3, 3);
    EXPECT_EQ(rgba->width(), 3);
    EXPECT_EQ(rgba->GetPixel32(0, 0), Color32(0, 0, 0, 0));
}

TEST_F(TextureTest, ReadPixelsCopiesFromTheActiveRenderTexture) {
    auto rt = RenderTexture::Create(8, 8);
    // Each source pixel stores its own coordinates in red and green, so a copied pixel tells where
    // it came from.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            rt->mutableImage().SetPixel(x, y, Color32(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 0));
    RenderTexture::active = rt;
    struct Case {
        RectInt source;
        int dx, dy;
        int probeX, probeY;  // a pixel of the texture
        Color32 expected;
    } cases[] = {
        {{0, 0, 8, 8}, 0, 0, 3, 5, {3, 5, 0, 255}},     {{2, 3, 4, 4}, 0, 0, 0, 0, {2, 3, 0, 255}},
        {{2, 3, 4, 4}, 10, 10, 10, 10, {2, 3, 0, 255}},  // placed further into the texture
        {{-2, 0, 4, 4}, 0, 0, 2, 0, {0, 0, 0, 255}},     // source sticks out on the left
        {{6, 6, 4, 4}, 14, 14, 15, 15, {7, 7, 0, 255}},  // clipped by the texture's edge
    };
    // A pixel skipped at the source's edge still takes up its place in the target. With source x
    // from -2 to 1 placed at 0, source column 0 lands in column 2. In the last case (7, 7) lands
    // at 14 + 7 - 6 = 15, the last pixel that both images have. The expected alpha of 255 tells a
    // copied black pixel from an untouched one.
    for (const Case& c : cases) {
        auto tex = Texture2D::Create(16, 16);
        tex->ReadPixels(c.source, c.dx, c.dy);
        EXPECT_EQ(tex->GetPixel32(c.probeX, c.probeY), c.expected) << c.source.x << "," << c.source.y;
    }
    // The tile layout of the minimap: cell (x, y) of a tile lands at (size x, size y).
    auto tile = Texture2D::Create(16, 16, TextureFormat::RGB24);
    // The 8 x 8 source fills columns 8 to 15 and rows 0 to 7, so (15, 7) holds source pixel (7,
    // 7), while (7, 7) lies just outside and keeps the initial black.
    tile->ReadPixels({0, 0, 8, 8}, 8, 0);
    EXPECT_EQ(tile->GetPixel32(8, 0), Color32(0, 0, 0, 255));
    EXPECT_EQ(tile->GetPixel32(15, 7), Color32(7, 7, 0, 255));
    EXPECT_EQ(tile->GetPixel32(7, 7), Color32(0, 0, 0, 255));

    // With no active render texture there is nothing to read from, and ReadPixels logs an error.
    RenderTexture::active.reset();
    LogCapture cap;
    tile->ReadPixels({0, 0, 8, 8}, 0, 0);
    EXPECT_TRUE(cap.ContainsError("Texture2D: ReadPixels without an active render texture"));
}

TEST_F(TextureTest, TemporaryRenderTexturesAreReused) {
    auto a = RenderTexture::GetTemporary(256, 64);
    auto b = RenderTexture::GetTemporary(256, 64);
    // Both are in use at once, so they must be different textures; a texture can be handed out
    // again after its release.
    EXPECT_NE(a, b);
    RenderTexture::ReleaseTemporary(a);
    EXPECT_EQ(RenderTexture::GetTemporary(256, 64), a);
    RenderTexture::ReleaseTemporary(b);
    EXPECT_NE(RenderTexture::GetTemporary(128, 64), b) << "another size is another texture";
    // The one left in the pool is b: a was taken out again, and the 128 x 64 request did not match
    // b's size.
    EXPECT_EQ(RenderTexture::PooledCount(), 1u);
    RenderTexture::active = a;
    Engine::Reset();
    EXPECT_EQ(RenderTexture::PooledCount(), 0u);
    EXPECT_EQ(RenderTexture::active, nullptr);
}

TEST_F(TextureTest, EncodeToJpgOfTheStagedPixels) {
    auto tex = Texture2D::Create(16, 16, TextureFormat::RGB24);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) tex->SetPixel32(x, y, Color32(200, 40, 40));
    // There is no Apply before this call, so the encoder must read the staged pixels. JPEG is
    // lossy, hence the tolerance of 6 per channel below.
    const auto bytes = tex->EncodeToJPG(75);
    Image back;
    ASSERT_TRUE(Jpeg::Decode(bytes, back, 16, 16));
    EXPECT_TRUE(Near(back.GetPixel(5, 5), Color32(200, 40, 40), 6)) << Str(back.GetPixel(5, 5));
}
