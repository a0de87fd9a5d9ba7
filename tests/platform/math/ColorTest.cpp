/*
 * Checks the conversions of Color to and from hex text and HSV. Tables fix known pairs, then a
 * sweep over the byte values and a run of seeded random colours look for losses on the way there
 * and back. Hex text that is refused must leave the output colour as it was.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "platform/math/Color.h"
#include "tests/platform/math/MathTestUtil.h"

TEST(Color, HexRoundTrip) {
    struct Case {
        const char* in;
        Color color;
        const char* rgb;
        const char* rgba;
    };
    // Six digits imply an alpha of 1. The leading # and the letter case are free on input, while
    // output is upper case without the #.
    const Case cases[] = {
        {"FF8000", {1, 128 / 255.0f, 0, 1}, "FF8000", "FF8000FF"},
        {"#ff8000", {1, 128 / 255.0f, 0, 1}, "FF8000", "FF8000FF"},
        {"00000000", {0, 0, 0, 0}, "000000", "00000000"},
        {"#1a2B3c4D", {26 / 255.0f, 43 / 255.0f, 60 / 255.0f, 77 / 255.0f}, "1A2B3C", "1A2B3C4D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        Color out;
        ASSERT_TRUE(Color::FromHex(c.in, out));
        EXPECT_TRUE(Color::Equals(out, c.color, 1e-6f)) << ::testing::PrintToString(out);
        EXPECT_EQ(Color::ToHex(out), c.rgb);
        EXPECT_EQ(Color::ToHex(out, true), c.rgba);
    }
    // Every byte value survives text -> colour -> text on every channel.
    for (int v = 0; v < 256; ++v) {
        char hex[9];
        // Multiplying by an odd number modulo 256 reaches every byte once, so all four channels
        // see all 256 values. They also differ from each other, which exposes swapped channels: v
        // = 100 gives 649BBC14. The buffer holds eight digits and the terminator.
        std::snprintf(hex, sizeof hex, "%02X%02X%02X%02X", v, 255 - v, (v * 7) & 255, (v * 13) & 255);
        Color c;
        ASSERT_TRUE(Color::FromHex(hex, c));
        EXPECT_EQ(Color::ToHex(c, true), hex);
    }
}

TEST(Color, ToHexClampsAndRounds) {
    EXPECT_EQ(Color::ToHex({2.0f, -1.0f, 0.5f, 1.0f}), "FF0080");  // 127.5 rounds to even 128
    // In byte units the channels are 0.49, 254.6, 0 and 204, which round to 00, FF, 00 and CC.
    EXPECT_EQ(Color::ToHex({1 / 255.0f * 0.49f, 254.6f / 255.0f, 0, 0.8f}, true), "00FF00CC");
}

TEST(Color, BadHexIsRefused) {
    const char* bad[] = {"",        "#",        "FF80",     "FF80001",    "FF800000F", "GG0000",
                         "#FF 000", "##FF0000", "0xFF0000", "FF0000FF00", "FF-000",    "#fF00zz"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        // A known starting colour reveals partial writes: a parser that stored channels as it read
        // "FF80" would already have changed green.
        Color out = Color::magenta;
        EXPECT_FALSE(Color::FromHex(text, out));
        EXPECT_EQ(out, Color::magenta) << "output touched";
    }
}

TEST(Color, HSVRoundTrip) {
    struct Case {
        Color rgb;
        float h, s, v;
    };
    // Hue is a fraction of a full turn. For (0.2, 0.1, 0.4) blue is largest and the spread is 0.3,
    // so hue is (4 + 0.1/0.3)/6 = 13/18 and saturation 0.3/0.4 = 0.75. Greys have no hue and are
    // expected to report 0.
    const Case cases[] = {
        {Color::red, 0, 1, 1},           {Color::green, 1 / 3.0f, 1, 1},
        {Color::blue, 2 / 3.0f, 1, 1},   {Color::magenta, 5 / 6.0f, 1, 1},
        {Color::gray, 0, 0, 0.5f},       {Color::black, 0, 0, 0},
        {{1, 0.5f, 0}, 1 / 12.0f, 1, 1}, {{0.2f, 0.1f, 0.4f}, 13 / 18.0f, 0.75f, 0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.rgb));
        float h, s, v;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-5f);
        EXPECT_NEAR(s, c.s, 1e-5f);
        EXPECT_NEAR(v, c.v, 1e-5f);
        EXPECT_TRUE(Color::Equals(Color::HSVToRGB(c.h, c.s, c.v), c.rgb));
    }
    // The fixed seed repeats the same colours on each run, so a failure can be reproduced.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int i = 0; i < 500; ++i) {
        Color c(unit(rng), unit(rng), unit(rng));
        float h, s, v;
        Color::RGBToHSV(c, h, s, v);
        EXPECT_GE(h, 0.0f);
        // The upper end is excluded because a hue of 1 is red again, the same as 0.
        EXPECT_LT(h, 1.0f);
        EXPECT_TRUE(Color::Equals(Color::HSVToRGB(h, s, v), c)) << ::testing::PrintToString(c);
    }
    // Hue wraps.
    EXPECT_TRUE(Color::Equals(Color::HSVToRGB(1.0f + 1 / 3.0f, 1, 1), Color::green));
}
