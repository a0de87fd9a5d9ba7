/*
 * Checks that Log::Quote wraps a name in double quotes and escapes control characters, quotes and
 * backslashes, while other UTF-8 text passes unchanged.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Log.h"

TEST(LogTest, QuoteEscapesWhatCouldEndOrForgeALine) {
    struct Case {
        // A std::string because one name contains a zero byte, where a plain C string would end.
        std::string name;
        const char* want;
    };
    const Case cases[] = {
        {"map.vx", "\"map.vx\""},
        {"", "\"\""},
        {"a\nERROR: forged", "\"a\\nERROR: forged\""},
        {"cr\rtab\t", "\"cr\\rtab\\t\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"back\\slash", "\"back\\\\slash\""},
        {std::string("nul\0bell\a", 9) + "\x1b" + "\x7f", "\"nul\\x00bell\\x07\\x1b\\x7f\""},
        {"消防站", "\"消防站\""},
    };
    for (const Case& c : cases) EXPECT_EQ(Log::Quote(c.name), c.want) << c.want;
}
