/*
 * Runs the command-line parser on lists of arguments and checks the fields it fills in, the errors
 * it gives and the help text. Every parsing test passes Parse an Options and an error string.
 * Where a parse should work, ASSERT_TRUE stops the test on a refusal, so the fields are read only
 * after success, and the error is printed with the failure. Refusals are a table of arguments and
 * complete error texts, so rewording a message in the parser means changing it here as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ParseOptionsSupport.h"
#include "app/Options.h"
#include "platform/engine/Time.h"


TEST(Options, ReadsEveryOption) {
    Options o;
    std::string error;
    ASSERT_TRUE(Parse({"--data", "/tmp/x", "--content", "/tmp/c", "--seed", "7", "--frames", "120", "--seconds", "2.5",
                       "--fixed-dt", "0.02", "--log-level", "error"},
                      o, error))
        << error;
    EXPECT_EQ(o.dataFolder, "/tmp/x");
    EXPECT_EQ(o.contentFolder, "/tmp/c");
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.frames, 120);
    EXPECT_FLOAT_EQ(o.seconds, 2.5f);
    EXPECT_FLOAT_EQ(o.fixedDt, 0.02f);
    EXPECT_EQ(o.logLevel, LogLevel::Error);
    EXPECT_FALSE(o.help);
    EXPECT_FALSE(o.version);
}

TEST(Options, TakesValuesAfterAnEqualsSign) {
    Options o;
    std::string error;
    // Zero is a legal count for --frames, while --world-tour starts at 1. The capital .PNG must
    // pass, although the refusal text further down speaks of .png.
    ASSERT_TRUE(Parse({"--data=/tmp/a=b", "--seed=9", "--frames=0", "--seconds=0.5", "--fixed-dt=0.25",
                       "--log-level=off", "--screenshot=shot.PNG", "--world-tour=3", "--version"},
                      o, error))
        << error;
    // The text after the option's name is /tmp/a=b; splitting at the last '=' would leave b as the
    // folder and break the option's name.
    EXPECT_EQ(o.dataFolder, "/tmp/a=b") << "only the first '=' splits";
    EXPECT_EQ(o.seed, 9u);
    EXPECT_EQ(o.frames, 0);
    EXPECT_FLOAT_EQ(o.seconds, 0.5f);
    EXPECT_FLOAT_EQ(o.fixedDt, 0.25f);
    EXPECT_EQ(o.logLevel, LogLevel::Off);
    EXPECT_EQ(o.screenshot, "shot.PNG");
    EXPECT_EQ(o.worldTour, 3);
    EXPECT_TRUE(o.version);
}

TEST(Options, AcceptsTheFrameTimeCapItself) {
    Options o;
    std::string error;
    // The cap goes through text because the parser takes only text. The refusals below print it as
    // 0.333333, and that printed limit must itself be accepted.
    const std::string cap = std::to_string(Time::maximumDeltaTime);  // rounds down to 6 digits
    ASSERT_TRUE(Parse({"--fixed-dt", cap}, o, error)) << error;
    // At most, not equal: six decimals drop the tail of the float, so the parsed step may fall
    // just under the cap.
    EXPECT_LE(o.fixedDt, Time::maximumDeltaTime);
}

// Every refusal names the option, the value as given and what is accepted, on one line.
TEST(Options, RefusesBadInputNamingOptionValueAndWhatIsAccepted) {
    struct Case {
        // Given without the program's name, which Parse puts in front.
        std::vector<std::string> args;
        // Compared as a whole, so a change in wording, quotes or limits fails the row.
        std::string error;
    };
    // An argument that starts with two dashes is not taken as a value: --frames followed by --seed
    // lacks its value, while -1 is taken and then refused as below 0. Seed 4294967296 is one past
    // the largest 32-bit unsigned number, and 1e40 is beyond the largest float, about 3.4e38. An
    // unknown option is named without its =3. In the row with the forged line, the odd --data text
    // is accepted and the error speaks only of --seed. A newline inside a refused value is printed
    // as the four characters \x0a.
    const std::vector<Case> cases = {
        {{"--frames"}, "--frames needs a value: a whole number of frames, 0 or more"},
        {{"--frames", "--seed", "1"}, "--frames needs a value: a whole number of frames, 0 or more"},
        {{"--frames", "x"}, "--frames \"x\": expected a whole number of frames, 0 or more"},
        {{"--frames", "-1"}, "--frames \"-1\": expected a whole number of frames, 0 or more"},
        {{"--frames=1e3"}, "--frames \"1e3\": expected a whole number of frames, 0 or more"},
        {{"--seed", "1.5"}, "--seed \"1.5\": expected a whole number from 0 to 4294967295"},
        {{"--seed", "4294967296"}, "--seed \"4294967296\": expected a whole number from 0 to 4294967295"},
        {{"--seconds", "abc"}, "--seconds \"abc\": expected a number of seconds, 0 or more"},
        {{"--seconds", "nan"}, "--seconds \"nan\": expected a number of seconds, 0 or more"},
        {{"--seconds", "inf"}, "--seconds \"inf\": expected a number of seconds, 0 or more"},
        {{"--seconds", "-0.5"}, "--seconds \"-0.5\": expected a number of seconds, 0 or more"},
        {{"--seconds", "1e40"}, "--seconds \"1e40\": expected a number of seconds, 0 or more"},
        {{"--fixed-dt", "0"}, "--fixed-dt \"0\": expected a number of seconds above 0 and at most 0.333333 (the "
                              "frame-time cap)"},
        {{"--fixed-dt", "nan"}, "--fixed-dt \"nan\": expected a number of seconds above 0 and at most 0.333333 (the "
                                "frame-time cap)"},
        {{"--fixed-dt", "infinity"}, "--fixed-dt \"infinity\": expected a number of seconds above 0 and at most "
                                     "0.333333 (the frame-time cap)"},
        {{"--fixed-dt", "0.5"}, "--fixed-dt \"0.5\": expected a number of seconds above 0 and at most 0.333333 (the "
                                "frame-time cap)"},
        {{"--log-level", "loud"}, "--log-level \"loud\": expected debug, info, warning, error or off"},
        {{"--screenshot", "shot.jpg"}, "--screenshot \"shot.jpg\": expected a file name ending in .png"},
        {{"--screenshot", "shots/.png"}, "--screenshot \"shots/.png\": expected a file name ending in .png"},
        {{"--screenshot="}, "--screenshot \"\": expected a file name ending in .png"},
        {{"--data="}, "--data \"\": expected a folder"},
        {{"--world-tour", "0"}, "--world-tour \"0\": expected a whole number of frames, 1 or more"},
        {{"--nonsense"}, "unknown option \"--nonsense\""},
        {{"--nonsense=3"}, "unknown option \"--nonsense\""},
        {{"-x"}, "unknown option \"-x\""},
        {{"--help=yes"}, "--help takes no value"},
        {{"frames"}, "unexpected argument \"frames\" (options start with --)"},
        {{"--seed", "1", "2"}, "unexpected argument \"2\" (options start with --)"},
        {{"--data", std::string("a\nERROR: forged", 15) + "=x", "--seed=z"}, "--seed \"z\": expected a whole number "
                                                                           "from 0 to 4294967295"},
        {{"--log-level", "in\nfo"}, "--log-level \"in\\x0afo\": expected debug, info, warning, error or off"},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& a : c.args) joined += a + " ";
        // All rows fail at the same source lines, so the trace prints the arguments to tell which
        // row it was.
        SCOPED_TRACE(joined);
        // A new Options and error for each row, so nothing left by one refusal can make the next
        // row pass.
        Options o;
        std::string error;
        EXPECT_FALSE(Parse(c.args, o, error));
        EXPECT_EQ(error, c.error);
        // Guards the table as well: a row whose expected text held a raw newline could pass the
        // comparison above but not this.
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(Options, HelpListsEveryOptionItParses) {
    const std::string help = OptionsHelp();
    // Each name is searched for together with its placeholder, so changing DIR or N in the help
    // fails too. The list is kept by hand, so a new option is checked only once it is added here.
    for (const char* name : {"--data DIR", "--content DIR", "--seed N", "--frames N", "--seconds S", "--fixed-dt S",
                             "--log-level L", "--screenshot PATH", "--world-tour N", "--effects-yard N", "--night-lamps N", "--version",
                             "--help"})
        EXPECT_NE(help.find(name), std::string::npos) << name;
    EXPECT_NE(help.find("Ctrl-C"), std::string::npos) << "says how a run without a limit ends";
}
