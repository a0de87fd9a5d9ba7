// Seeded random documents through the writer and the reader, whole and damaged.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "platform/json/JsonReader.h"
#include "platform/json/JsonWriter.h"

namespace {
// Texts that exercise escapes, UTF-8 of every length, control characters and long plain runs.
const char* const kPieces[] = {"a",    "Z",    "\"", "\\",     "\n",
                               "\x01", "\x1f", "é",  "你必须", "\xF0\x9F\x9A\x92",
                               "/",    " ",    "7",  "\t",     "abcdefghijklmnopqrstuvwxyz0123456789"};

// Builds a random value by recursion. Kinds 8 and 9 are the containers, and past depth 5 only
// kinds 0 to 7 can be drawn, so the recursion ends at depth 6 at the latest.
JsonValue RandomValue(std::mt19937& random, int depth) {
    const int kind = static_cast<int>(random() % (depth > 5 ? 8 : 10));
    switch (kind) {
        case 0:
            return JsonValue();
        case 1:
            return JsonValue(random() % 2 == 0);
        case 2:
            // The cast keeps all 32 random bits, so negative numbers come up as often as positive
            // ones.
            return JsonValue(static_cast<int>(random()));
        case 3: {
            const std::int64_t magnitude = static_cast<std::int64_t>(random()) << (random() % 33);
            return JsonValue(random() % 2 ? magnitude : -magnitude);
        }
        case 4:
            return JsonValue(std::uniform_real_distribution<float>(-1e6f, 1e6f)(random));
        case 5: {
            // Doubles of every size, the smallest subnormals included.
            const double unit = std::uniform_real_distribution<double>(-1.0, 1.0)(random);
            // Draws the exponent evenly from -1074 to 1025. A uniform draw over the values
            // themselves would hardly ever produce a tiny number.
            return JsonValue(std::ldexp(unit, static_cast<int>(random() % 2100) - 1074));
        }
        case 6:
        case 7: {
            std::string text;
            // Joins 0 to 11 pieces, so the empty string occurs and escapes end up next to plain
            // runs and multi-byte characters.
            for (int i = static_cast<int>(random() % 12); i > 0; --i) text += kPieces[random() % std::size(kPieces)];
            return JsonValue(text);
        }
        case 8: {
            JsonList list;
            for (int i = static_cast<int>(random() % 7); i > 0; --i) list.Add(RandomValue(random, depth + 1));
            return JsonValue(list);
        }
        default: {
            JsonDict dict;
            // A key is k, a digit and one piece, so keys need escaping too. The same key can be
            // drawn twice; Set then replaces the value, and the dictionary ends up with fewer
            // entries than the loop has turns.
            for (int i = static_cast<int>(random() % 12); i > 0; --i)
                dict.Set("k" + std::to_string(random() % 10) + kPieces[random() % std::size(kPieces)],
                         RandomValue(random, depth + 1));
            return JsonValue(dict);
        }
    }
}

// Insertions that break the grammar, the numbers, the escapes or the encoding.
const char* const kDamage[] = {"\"",
                               "\\",
                               "{",
                               "}",
                               "[",
                               "]",
                               ",",
                               ":",
                               "0",
                               "-",
                               "e",
                               ".",
                               "\\u",
                               "\\ud800",
                               "\\udc00",
                               "\xff",
                               "\xed\xa0\x80",
                               "\xc0\xaf",
                               "\xf4\x90\x80\x80",
                               "\x1a",
                               "1e400",
                               "1e-400",
                               "9e308",
                               "123456789012345678901234567890",
                               "\xEF\xBB\xBF",
                               "tru",
                               "nul"};

// Makes one to three random edits in place and stops early once the text is empty. An edit may
// change nothing, such as an erase at the very end, and the result may still be valid JSON, so
// callers must accept either outcome.
void Damage(std::mt19937& random, std::string& text) {
    for (int edits = 1 + static_cast<int>(random() % 3); edits > 0 && !text.empty(); --edits) {
        // The position may equal the size. Erase, insert and resize accept that; the overwrite
        // below has to check for it, because there is no byte to replace there.
        const std::size_t at = random() % (text.size() + 1);
        switch (random() % 5) {
            case 0:
                text.erase(at, 1 + random() % 4);
                break;
            case 1:
                text.insert(at, kDamage[random() % std::size(kDamage)]);
                break;
            case 2:
                // The form with a count is needed: a NUL passed as a C string would count as empty
                // and insert nothing.
                text.insert(at, 1, '\0');
                break;
            case 3:
                if (at < text.size()) text[at] = static_cast<char>(random());
                break;
            default:
                text.resize(at);  // cut short
                break;
        }
    }
}

// Compares texts, not values, because reading may change the kind of a number: an Int 5 is written
// as 5 and comes back as a Long. The text has to be the same in both layouts.
TEST(JsonFuzz, WriteReadWriteGivesTheSameText) {
    // The fixed seed makes a failing round come up again on the next run.
    std::mt19937 random(20240611u);
    for (int round = 0; round < 3000; ++round) {
        const JsonValue value = RandomValue(random, 0);
        for (bool pretty : {false, true}) {
            const std::string text = JsonWriter::Write(value, pretty);
            std::string error;
            std::optional<JsonValue> back = JsonReader::Parse(text, &error);
            ASSERT_TRUE(back) << error << "\n" << text;
            ASSERT_EQ(JsonWriter::Write(*back, pretty), text) << "round " << round;
        }
    }
}

// Damaged text never crashes: it is refused with a positioned error, or read into a value that
// writes and reads back to itself.
TEST(JsonFuzz, DamagedTextIsRefusedOrReadSoundly) {
    std::mt19937 random(7u);
    int refused = 0, read = 0;
    for (int round = 0; round < 3000; ++round) {
        const std::string whole = JsonWriter::Write(RandomValue(random, 0), random() % 2 == 0);
        for (int copy = 0; copy < 4; ++copy) {
            // Each copy starts from the whole text, so damage does not pile up from one copy to
            // the next.
            std::string text = whole;
            Damage(random, text);
            std::string error;
            std::optional<JsonValue> value = JsonReader::Parse(text, &error);
            if (!value) {
                ++refused;
                // rfind with position 0 can match only at the start, so this tests for a prefix.
                ASSERT_EQ(error.rfind("parse error at byte ", 0), 0u) << error;
                continue;
            }
            ++read;
            // The damaged text itself is no yardstick, since it may hold odd spacing or number
            // forms the writer would not produce. Its rewritten form is, and must survive another
            // round.
            const std::string again = JsonWriter::Write(*value);
            std::optional<JsonValue> twice = JsonReader::Parse(again, &error);
            ASSERT_TRUE(twice) << error << "\n" << again;
            ASSERT_EQ(JsonWriter::Write(*twice), again);
        }
    }
    // Both outcomes are exercised.
    EXPECT_GT(refused, 1000);
    EXPECT_GT(read, 100);
}
}  // namespace
