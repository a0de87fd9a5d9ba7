#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Options.h"

namespace {
bool Parse(std::vector<std::string> args, Options& options, std::string& error) {
    args.insert(args.begin(), "hydrant");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return ParseOptions(static_cast<int>(argv.size()), argv.data(), options, error);
}
}  // namespace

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
}

TEST(Options, RefusesBadInput) {
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"},        {"--frames", "x"},       {"--frames", "-1"}, {"--seed", "1.5"},
        {"--fixed-dt", "0"}, {"--log-level", "loud"}, {"--nonsense"},     {"--seconds", "abc"},
    };
    for (const auto& args : bad) {
        Options o;
        std::string error;
        EXPECT_FALSE(Parse(args, o, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}
