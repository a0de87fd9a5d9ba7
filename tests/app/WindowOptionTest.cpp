/*
 * Checks the options for opening a window: the defaults, the size and full screen, and the
 * refusals. Size and full screen are accepted only together with --window, and a refusal is
 * compared with its whole error text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ParseOptionsSupport.h"
#include "app/Options.h"


TEST(WindowOption, HeadlessUnlessAskedAt1280By720) {
    Options o;
    std::string error;
    ASSERT_TRUE(Parse({}, o, error)) << error;
    EXPECT_FALSE(o.window);
    ASSERT_TRUE(Parse({"--window"}, o, error)) << error;
    EXPECT_TRUE(o.window);
    // No --size was given, so these are the defaults.
    EXPECT_EQ(o.windowWidth, 1280);
    EXPECT_EQ(o.windowHeight, 720);
    EXPECT_FALSE(o.fullscreen);
}

TEST(WindowOption, ReadsSizeAndFullScreen) {
    Options o;
    std::string error;
    ASSERT_TRUE(Parse({"--window", "--size", "800x600", "--fullscreen"}, o, error)) << error;
    EXPECT_EQ(o.windowWidth, 800);
    EXPECT_EQ(o.windowHeight, 600);
    EXPECT_TRUE(o.fullscreen);
    Options eq;
    // The size comes before --window and must still be accepted, so the need for a window can't be
    // judged until all arguments are read. 1x1 is the smallest size allowed.
    ASSERT_TRUE(Parse({"--size=1x1", "--window"}, eq, error)) << error;
    EXPECT_EQ(eq.windowWidth, 1);
    EXPECT_EQ(eq.windowHeight, 1);
}

TEST(WindowOption, RefusesBadSizesAndWindowOptionsWithoutAWindow) {
    const std::string accepted = ": expected a width and a height in pixels from 1 to 16384, such as 1280x720";
    // 0x600 is refused for its zero width, 20000x10 for passing 16384, and 800X600 because the
    // separator must be a small x. --window is given each time, so the size alone is at fault.
    for (const char* bad :
         {"800", "800x", "x600", "0x600", "800x0", "-8x6", "800X600", "8.5x6", "20000x10", "80x60x2"}) {
        Options o;
        std::string error;
        EXPECT_FALSE(Parse({"--window", "--size", bad}, o, error)) << bad;
        EXPECT_EQ(error, "--size \"" + std::string(bad) + "\"" + accepted) << bad;
    }
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    for (const Case& c :
         {Case{{"--size", "800x600"}, "--size needs --window"}, Case{{"--fullscreen"}, "--fullscreen needs --window"},
          Case{{"--window=1"}, "--window takes no value"}}) {
        Options o;
        std::string error;
        EXPECT_FALSE(Parse(c.args, o, error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
}
