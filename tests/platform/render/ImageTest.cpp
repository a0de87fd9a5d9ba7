/*
 * Checks the pixel operations of Image on tiny images: run one operation, then read the result
 * back. Coordinates start in the lower-left corner and rectangles are x, y, width and height, so
 * the expected positions follow from that. Where the number of touched pixels says enough, the
 * tests count one colour instead of naming positions, starting from an image filled with another
 * colour.
 */
#include <gtest/gtest.h>

#include "platform/render/Image.h"
#include "tests/platform/render/RenderTestSupport.h"

namespace {
const Color32 kRed(255, 0, 0), kBlue(0, 0, 255), kClear(0, 0, 0, 0);

// Matches exactly, with no tolerance, so it suits colours that were stored without blending.
int CountOf(const Image& img, Color32 c) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += img.GetPixel(x, y) == c;
    return n;
}
}  // namespace

TEST(Image, PixelAccessOutsideIsHarmless) {
    Image img(4, 3, kBlue);
    EXPECT_EQ(img.width(), 4);
    EXPECT_EQ(img.height(), 3);
    // In a 4 x 3 row-major buffer an unchecked write to (4, 0) would land on (0, 1), and one to
    // (0, 3) just past the end. All 12 pixels staying blue rules out the first.
    img.SetPixel(-1, 0, kRed);
    img.SetPixel(4, 0, kRed);
    img.SetPixel(0, 3, kRed);
    EXPECT_EQ(CountOf(img, kBlue), 12);
    EXPECT_EQ(img.GetPixel(-1, 0), kClear);
    EXPECT_EQ(img.GetPixel(0, 3), kClear);
    img.SetPixel(3, 2, kRed);
    EXPECT_EQ(img.Row(2)[3], kRed);  // rows from the bottom, row-major
    EXPECT_EQ(img.pixels()[2 * 4 + 3], kRed);
}

TEST(Image, FillRectIsClippedToImageAndClipRect) {
    struct Case {
        // The rectangle {-5, -5, 7, 7} spans -5 to 1 on both axes, so 0 and 1 remain: 2 x 2 = 4
        // pixels. The clip {3, 3, 2, 2} shares just pixel (3, 3) with a rectangle ending at 3.
        RectInt clip, rect;
        int expected;
    } cases[] = {
        {{0, 0, 10, 10}, {2, 2, 3, 3}, 9},
        {{0, 0, 10, 10}, {-5, -5, 7, 7}, 4},          // sticks out of the lower-left corner
        {{0, 0, 10, 10}, {8, 8, 10, 10}, 4},          // and out of the upper right
        {{0, 0, 5, 5}, {0, 0, 10, 10}, 25},           // narrowed clip
        {{3, 3, 2, 2}, {0, 0, 4, 4}, 1},              // overlap of clip and rect
        {{-10, -10, 100, 100}, {0, 0, 10, 10}, 100},  // a clip larger than the image is cut to it
        {{0, 0, 10, 10}, {20, 20, 5, 5}, 0},
    };
    for (const Case& c : cases) {
        Image img(10, 10, kClear);
        img.SetClipRect(c.clip);
        img.FillRect(c.rect, kRed);
        EXPECT_EQ(CountOf(img, kRed), c.expected) << c.rect.x << "," << c.rect.y;
    }
}

TEST(Image, BlendIsSourceOver) {
    struct Case {
        // In the last row both alphas are about 0.5, so the result's alpha is 0.5 + 0.5 * 0.5,
        // about 192. The old colour keeps a weight of 0.25 out of 0.75, which turns 100 into 33.
        Color32 dst, src, expected;
    } cases[] = {
        {{0, 0, 255, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}},  // opaque replaces
        {{0, 0, 255, 255}, {255, 0, 0, 0}, {0, 0, 255, 255}},    // transparent leaves
        {{0, 0, 0, 255}, {255, 255, 255, 128}, {128, 128, 128, 255}},
        {{0, 0, 0, 0}, {200, 100, 50, 128}, {200, 100, 50, 128}},  // onto nothing keeps the colour
        {{100, 100, 100, 128}, {0, 0, 0, 128}, {33, 33, 33, 192}},
    };
    for (const Case& c : cases) {
        const Color32 out = Image::Blend(c.dst, c.src);
        EXPECT_TRUE(Near(out, c.expected, 1)) << Str(out) << " expected " << Str(c.expected);
    }
}

TEST(Image, BlitCopiesWithClipping) {
    Image src(3, 2, kRed);
    src.SetPixel(0, 0, kBlue);  // the source's lower-left pixel
    Image dst(5, 5, kClear);
    dst.Blit(src, 1, 2);
    EXPECT_EQ(dst.GetPixel(1, 2), kBlue);
    EXPECT_EQ(dst.GetPixel(3, 3), kRed);
    EXPECT_EQ(CountOf(dst, kRed) + CountOf(dst, kBlue), 6);
    Image edge(5, 5, kClear);
    // Source column 2 lands on x 0 and source row 0 on y 4; the other columns and the other row
    // fall outside.
    edge.Blit(src, -2, 4);  // only the source's right column's top pixel fits
    EXPECT_EQ(CountOf(edge, kRed), 1);
    EXPECT_EQ(edge.GetPixel(0, 4), kRed);
}

TEST(Image, DrawImageStretchesAndTints) {
    Image src(2, 2);
    src.SetPixel(0, 0, Color32(255, 0, 0));
    src.SetPixel(1, 0, Color32(0, 255, 0));
    src.SetPixel(0, 1, Color32(0, 0, 255));
    src.SetPixel(1, 1, Color32(255, 255, 255));
    Image dst(4, 4, kClear);
    dst.DrawImage(src, {0, 0, 4, 4});
    // Each source pixel becomes a 2 x 2 block.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(dst.GetPixel(x, y), src.GetPixel(x / 2, y / 2)) << x << "," << y;

    Image tinted(2, 2, kClear);
    // Half alpha drawn over a clear image keeps the white at full strength and shows up as alpha
    // 128.
    tinted.DrawImage(src, {0, 0, 2, 2}, Color(1, 1, 1, 0.5f), true);
    EXPECT_TRUE(Near(tinted.GetPixel(1, 1), Color32(255, 255, 255, 128), 1)) << Str(tinted.GetPixel(1, 1));
    Image halfRed(1, 1, Color32(0, 0, 0, 255));
    // The one-pixel source rectangle picks the red pixel (0, 0); the tint multiplies it, 255 * 0.5
    // = 128.
    halfRed.DrawImage(src, {0, 0, 1, 1}, {0, 0, 1, 1}, Color(0.5f, 1, 1, 1), false);
    EXPECT_TRUE(Near(halfRed.GetPixel(0, 0), Color32(128, 0, 0, 255), 1));
}

TEST(Image, LineCropAndFlip) {
    Image img(5, 5, kClear);
    img.DrawLine(0, 0, 4, 4, kRed);
    EXPECT_EQ(CountOf(img, kRed), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(img.GetPixel(i, i), kRed);
    // Cropped before the flip below, so part's (1, 1) is still img's (2, 2) on the diagonal.
    Image part = img.Crop({1, 1, 2, 3});
    EXPECT_EQ(part.width(), 2);
    EXPECT_EQ(part.height(), 3);
    EXPECT_EQ(part.GetPixel(0, 0), kRed);
    EXPECT_EQ(part.GetPixel(1, 1), kRed);
    img.FlipVertical();
    EXPECT_EQ(img.GetPixel(0, 4), kRed);
    EXPECT_EQ(img.GetPixel(4, 0), kRed);
    EXPECT_EQ(img.GetPixel(0, 0), kClear);
}

TEST(Image, ColorConversionRoundsAndClamps) {
    // 0.5 * 255 = 127.5 rounds up to 128, while 10.4 below goes down to 10.
    EXPECT_EQ(Color32::FromColor(Color(0.5f, 1.5f, -1.0f, 1.0f)), Color32(128, 255, 0, 255));
    EXPECT_EQ(Color32::FromColor(Color(1.0f / 255.0f * 10.4f, 0, 0, 0)).r, 10);
}
