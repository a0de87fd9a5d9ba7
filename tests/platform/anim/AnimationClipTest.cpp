/*
 * Checks animation curves and clips, from a single sampled number up to loading a folder from
 * disk. Curves are sampled on their own first; clips then map playback time through a wrap mode
 * and pass the result to SampleTrack, and one clip is written to JSON, read back and compared. The
 * damaged inputs go through AnimationLibrary, which answers with a return value and a log line
 * that LogCapture collects. The folder test joins clips and controllers, where a controller
 * depends on its clip having been loaded.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/engine/Log.h"
#include "platform/json/JsonDict.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonWriter.h"
#include "tests/TempFolder.h"

namespace {
// 0 at 1 s, 2 at 2 s, 2 at 3 s: straight lines.
AnimationCurve Steps() { return AnimationCurve::Linear({{1.0f, 0.0f}, {2.0f, 2.0f}, {3.0f, 2.0f}}); }
}  // namespace

TEST(AnimationCurve, SamplesBeforeOnBetweenAndAfterTheKeys) {
    const AnimationCurve c = Steps();
    struct Case {
        float time, value;
    } cases[] = {{-5.0f, 0.0f}, {1.0f, 0.0f}, {1.5f, 1.0f}, {2.0f, 2.0f}, {2.5f, 2.0f}, {3.0f, 2.0f}, {9.0f, 2.0f}};
    // One hint is carried through the whole table. The last case samples at 9 s, past the final
    // key, so the lookup at 1.25 s after the loop has to go backwards from there.
    int hint = 0;
    for (const Case& k : cases) {
        EXPECT_NEAR(c.Evaluate(k.time), k.value, 1e-6f) << k.time;
        EXPECT_NEAR(c.Evaluate(k.time, hint), k.value, 1e-6f) << "with a hint, " << k.time;
    }
    // The hint is only a starting point: going back in time still finds the right segment.
    EXPECT_NEAR(c.Evaluate(1.25f, hint), 0.5f, 1e-6f);
    // A curve without keys yields 0, and a constant holds its value for negative times too.
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(1.0f), 0.0f);
    EXPECT_FLOAT_EQ(AnimationCurve::Constant(4.0f).Evaluate(-1.0f), 4.0f);
}

TEST(AnimationCurve, SmoothKeysPassThroughTheirValuesWithNeighbourSlopes) {
    const AnimationCurve c = AnimationCurve::Smooth({{0.0f, 0.0f}, {1.0f, 1.0f}, {2.0f, 0.0f}});
    // The middle tangent is the slope between the two neighbours: (0 - 0) / (2 - 0) = 0.
    EXPECT_FLOAT_EQ(c.keys()[1].inTangent, 0.0f);  // a peak is flat
    EXPECT_NEAR(c.Evaluate(1.0f), 1.0f, 1e-6f);
    // On the way to the peak the curve must still be rising and must not overshoot the value 1.
    EXPECT_GT(c.Evaluate(0.9f), c.Evaluate(0.5f));
    EXPECT_LE(c.Evaluate(0.9f), 1.0f);
    EXPECT_TRUE(c.IsSorted());
    // Times have to rise strictly: two keys at 1 s count as unsorted although neither lies before
    // the other.
    EXPECT_FALSE(AnimationCurve({{1.0f, 0, 0, 0}, {1.0f, 1, 0, 0}}).IsSorted());
}

TEST(AnimationClip, WrapModesMapPlaybackTimeOntoTheClip) {
    AnimationClip clip;
    clip.SetCurve("Bone", "localPosition.x", AnimationCurve::Linear({{0.0f, 0.0f}, {2.0f, 2.0f}}));
    ASSERT_FLOAT_EQ(clip.length(), 2.0f);
    // With a clip of 2 s, Loop takes -0.5 one length forward to 1.5. PingPong runs back after the
    // end, so 2.5 becomes 4 - 2.5 = 1.5, and 4.5 is 0.5 into the next forward run. Once still
    // shows the end at exactly 2 s but falls back to 0 at 2.5.
    struct Case {
        WrapMode mode;
        float time, clipTime;
    } cases[] = {
        {WrapMode::Loop, 0.5f, 0.5f},         {WrapMode::Loop, 2.5f, 0.5f},          {WrapMode::Loop, -0.5f, 1.5f},
        {WrapMode::PingPong, 2.5f, 1.5f},     {WrapMode::PingPong, 4.5f, 0.5f},      {WrapMode::PingPong, -0.5f, 0.5f},
        {WrapMode::ClampForever, 3.0f, 2.0f}, {WrapMode::ClampForever, -1.0f, 0.0f}, {WrapMode::Once, 1.0f, 1.0f},
        {WrapMode::Once, 2.0f, 2.0f},         {WrapMode::Once, 2.5f, 0.0f},
    };
    for (const Case& c : cases) {
        clip.wrapMode = c.mode;
        EXPECT_NEAR(clip.WrapTime(c.time), c.clipTime, 1e-6f) << WrapModeName(c.mode) << " " << c.time;
        Vector3 p = Vector3::zero, s = Vector3::one;
        Quaternion q = Quaternion::identity;
        // The curve's value equals its time, so p.x reads back the wrapped time directly.
        clip.SampleTrack(0, clip.WrapTime(c.time), p, q, s);
        EXPECT_NEAR(p.x, c.clipTime, 1e-6f);
        EXPECT_EQ(p.y, 0.0f);  // components without curves keep what they had
    }
}

TEST(AnimationClip, JsonRoundTripKeepsCurvesEventsAndWrapMode) {
    AnimationClip clip;
    clip.name = "Wave";
    clip.wrapMode = WrapMode::PingPong;
    clip.SetRotationCurves("Arm", {{0.0f, Quaternion::Euler(0, 0, 10)}, {0.5f, Quaternion::Euler(0, 0, 80)}});
    clip.SetCurve("", "Open", AnimationCurve::Linear({{0.0f, 0.0f}, {0.5f, 1.0f}}));
    clip.AddEvent(0.25f, "OnWave");
    std::string error;
    auto back = AnimationClip::FromJson(clip.ToJson(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->name, "Wave");
    EXPECT_EQ(back->wrapMode, WrapMode::PingPong);
    EXPECT_FLOAT_EQ(back->length(), 0.5f);
    ASSERT_EQ(back->events().size(), 1u);
    EXPECT_EQ(back->events()[0].functionName, "OnWave");
    // Comparing the written text also covers what the checks above leave out, such as the time of
    // the event.
    EXPECT_EQ(JsonWriter::Write(back->ToJson()), JsonWriter::Write(clip.ToJson()));
    Vector3 p, s = Vector3::one;
    Quaternion q;
    back->SampleTrack(0, 0.5f, p, q, s);
    // 0.5 s is the last rotation key, so the arm stands at 80 degrees. The angle is compared
    // because q and -q describe the same rotation.
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion::Euler(0, 0, 80)), 0.0f, 0.05f);
    EXPECT_NEAR(back->SampleFloat(0, 0.25f), 0.5f, 1e-6f);
}

struct DamagedCase {
    const char* name;
    const char* json;
    const char* says;
};
// GoogleTest finds this overload by argument lookup and prints the case's name in messages instead
// of the bytes of the struct.
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

class DamagedClip : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedClip, IsRefusedWithAClearLine) {
    AnimationLibrary library;
    LogCapture log;
    EXPECT_FALSE(library.AddClipJson(GetParam().json, "clips/bad.json"));
    EXPECT_EQ(library.clipCount(), 0u);
    // Fatal, because the checks below index the first entry.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].text.find("clips/bad.json"), std::string::npos) << log.Lines()[0].text;
    EXPECT_NE(log.Lines()[0].text.find(GetParam().says), std::string::npos) << log.Lines()[0].text;
}

// Each case pairs a broken text with a fragment of the message expected for it. In EventPastTheEnd
// the event at 2 s lies beyond the stated length of 1 s. The final lambda turns the case name into
// the test name, so names must be unique and fit into an identifier.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedClip,
    ::testing::Values(
        DamagedCase{"NotJson", "{\"name\": ", "not a JSON object"},
        DamagedCase{"NoName", R"({"length": 1})", "no name"},
        DamagedCase{
            "UnsortedTimes",
            R"({"name": "C", "curves": [{"path": "A", "property": "localPosition.x", "keys": [[0, 0], [1, 1], [0.5, 2]]}]})",
            "out of order"},
        DamagedCase{"NegativeLength", R"({"name": "C", "length": -1})", "negative length"},
        DamagedCase{"UnknownWrap", R"({"name": "C", "wrapMode": "sometimes"})", "wrap mode"},
        DamagedCase{"RotationW5",
                    R"({"name": "C", "curves": [{"path": "A", "property": "localRotation.v", "keys": [[0, 0]]}]})",
                    "unknown property"},
        DamagedCase{"KeyNotNumbers",
                    R"({"name": "C", "curves": [{"path": "A", "property": "localScale.x", "keys": [[0, "big"]]}]})",
                    "not a number"},
        DamagedCase{"EventPastTheEnd", R"({"name": "C", "length": 1, "events": [{"time": 2, "function": "F"}]})",
                    "outside the clip"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnimationLibrary, LoadsAFolderAndLeavesOutOnlyTheBadFiles) {
    TempFolder temp("hydrant-anim");
    const auto& folder = temp.path();
    std::filesystem::create_directories(folder / "clips");
    std::filesystem::create_directories(folder / "controllers");
    // The temporary stream is destroyed at the end of the statement, which closes the file before
    // Load reads it.
    auto write = [&](const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; };
    write("clips/good.json", R"({"name": "Good", "length": 1})");
    write("clips/bad.json", R"({"name": "Bad", "length": -2})");
    write("controllers/ok.json", R"({"name": "Ok", "layers": [{"states": [{"name": "S", "clip": "Good"}]}]})");
    // Well formed, but its clip is the one refused for a negative length, so the controller is
    // refused as well.
    write("controllers/broken.json", R"({"name": "Broken", "layers": [{"states": [{"name": "S", "clip": "Bad"}]}]})");
    std::filesystem::create_directories(folder / "clips" / "folder.json");  // not a file
    AnimationLibrary library;
    LogCapture log;
    // The result matches the entries left out, not the two that load: bad.json, broken.json and
    // the directory folder.json make three, with one log line for each.
    EXPECT_EQ(library.Load(folder), 3);
    EXPECT_TRUE(library.Clip("Good"));
    EXPECT_FALSE(library.Clip("Bad"));
    EXPECT_TRUE(library.Controller("Ok"));
    EXPECT_FALSE(library.Controller("Broken"));
    EXPECT_EQ(log.Lines().size(), 3u);
}
