#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UITestSupport.h"
#include "platform/ui/ColorCodes.h"
#include "platform/ui/Label.h"
#include "platform/ui/Unifont.h"
#include "platform/ui/Utf8.h"

namespace {

TEST(ColorCodesTest, StripsCodesAndKeepsOtherBrackets) {
    struct Case {
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"[FF0000]red[-] and back", "red and back"},
        {"[00ff0080]half green[-]", "half green"},
        {"[FF0000]a[00FF00]b[-]c[-]d", "abcd"},
        {"[-]unmatched end", "unmatched end"},
        {"[GG0000]not hex[-]", "[GG0000]not hex"},
        {"[FF00]short", "[FF00]short"},
        {"[b]bold is not ours", "[b]bold is not ours"},
        {"你必须停下来！[FFA500] 1 km[-]", "你必须停下来！ 1 km"},
        {"[FF0000", "[FF0000"},
    };
    for (const Case& c : cases) EXPECT_EQ(ColorCodes::Strip(c.text), c.shown) << c.text;
}

TEST(ColorCodesTest, RunsFollowTheColourStack) {
    const Color base(0.5f, 0.5f, 0.5f, 0.5f);
    auto runs = ColorCodes::Parse("a[FF0000]b[00FF00]c[-]d[-]e[-]f", base);
    ASSERT_EQ(runs.size(), 6u);
    const Color red(1, 0, 0, 0.5f), green(0, 1, 0, 0.5f);  // the label's alpha still applies
    const Color expected[] = {base, red, green, red, base, base};
    const char* texts[] = {"a", "b", "c", "d", "e", "f"};
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].text, texts[i]);
        EXPECT_TRUE(Color::Equals(runs[i].color, expected[i])) << i;
    }
    EXPECT_EQ(ColorCodes::Encode(Color(1, 0.5f, 0)), "[FF8000]");
}

TEST(Utf8Test, DecodesAndRefusesBrokenSequences) {
    EXPECT_EQ(Utf8::Decode("A熄灭!"), U"A熄灭!");
    EXPECT_EQ(Utf8::Decode("\xE7\x86"), U"\uFFFD\uFFFD");            // cut short
    EXPECT_EQ(Utf8::Decode("\xC0\xAF"), U"\uFFFD\uFFFD");            // overlong
    EXPECT_EQ(Utf8::Decode("\xED\xA0\x80"), U"\uFFFD\uFFFD\uFFFD");  // a surrogate
    EXPECT_EQ(Utf8::Decode("\xFFx"), U"\uFFFDx");
    EXPECT_EQ(Utf8::Encode(U"A熄灭!\U0001F600"), "A熄灭!\xF0\x9F\x98\x80");
}

class LabelTest : public UITest {};

TEST_F(LabelTest, KeepsTextWithAndWithoutCodes) {
    auto* label = SceneObject::Create("label")->AddComponent<Label>();
    label->color = Color::white;
    label->SetText("[FF0000]燃油[-] 40 L");
    EXPECT_EQ(label->text(), "[FF0000]燃油[-] 40 L");
    EXPECT_EQ(label->processedText(), "燃油 40 L");
    ASSERT_EQ(label->runs().size(), 2u);
    EXPECT_EQ(label->runs()[0].color, Color::red);
    label->SetSupportEncoding(false);
    EXPECT_EQ(label->processedText(), "[FF0000]燃油[-] 40 L");
}

TEST_F(LabelTest, OverflowDecidesTheSize) {
    if (!Unifont::Available()) GTEST_SKIP() << "no Unifont file";
    auto* label = SceneObject::Create("label")->AddComponent<Label>();
    label->SetOverflow(Label::Overflow::ResizeFreely);
    label->SetFontSize(32);
    label->SetText("AB熄");  // two narrow glyphs and one wide, at twice the font's size
    EXPECT_EQ(label->width, 2 * (8 + 8 + 16));
    EXPECT_EQ(label->height, 32);
    label->SetText("AB\nC");
    EXPECT_EQ(label->width, 32);
    EXPECT_EQ(label->height, 64);

    // Lines break before the word that does not fit, or before the character in Chinese text.
    label->SetFontSize(16);
    label->width = 40;
    label->SetOverflow(Label::Overflow::ResizeHeight);
    label->SetText("one two six");
    EXPECT_EQ(label->layout().lines.size(), 3u);
    EXPECT_EQ(label->height, 48);
    label->SetText("你必须停下来");
    EXPECT_EQ(label->layout().lines.size(), 3u);

    // Shrinking keeps the rect and scales the text down to fit it.
    label->SetOverflow(Label::Overflow::ShrinkContent);
    label->width = 256;
    label->height = 16;
    label->SetFontSize(32);
    label->SetText("Main Street");
    EXPECT_LE(label->printedSize().y, 16.0f);
    EXPECT_EQ(label->width, 256);
}

}  // namespace
