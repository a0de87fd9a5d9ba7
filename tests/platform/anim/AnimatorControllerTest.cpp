/*
 * Checks how AnimationLibrary turns controller JSON into layers, states, transitions and
 * parameters, and how it refuses text that contradicts itself. In both tests the clips go in
 * first, since states refer to them by name. The damaged cases must leave the library without a
 * controller and produce one log line with the file name and the reason. The last test reads a
 * valid controller back and checks that names have become indexes and flags.
 */
#include <gtest/gtest.h>

#include "platform/anim/AnimationLibrary.h"
#include "platform/engine/Log.h"

namespace {
// The unnamed namespace keeps this type apart from a DamagedCase in another test source of the
// same program.
struct DamagedCase {
    const char* name;
    const char* json;
    const char* says;
};
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

class DamagedController : public ::testing::TestWithParam<DamagedCase> {};
}  // namespace

TEST_P(DamagedController, IsRefusedWithAClearLine) {
    AnimationLibrary library;
    // Idle is loaded so that a case using it fails for its own reason and not for a missing clip.
    // This happens before the LogCapture exists, which keeps the count below to what the
    // controller logs.
    ASSERT_TRUE(library.AddClipJson(R"({"name": "Idle", "length": 1, "wrapMode": "loop"})", "clips/idle.json"));
    LogCapture log;
    EXPECT_FALSE(library.AddControllerJson(GetParam().json, "controllers/bad.json"));
    // A refused controller must not stay behind half registered.
    EXPECT_EQ(library.controllerCount(), 0u);
    // Fatal, because the first entry is read next.
    ASSERT_EQ(log.Lines().size(), 1u);
    const std::string& line = log.Lines()[0].text;
    EXPECT_NE(line.find("controllers/bad.json"), std::string::npos) << line;
    EXPECT_NE(line.find(GetParam().says), std::string::npos) << line;
}

// Expected fragments quote the offending name where the message should show it, as in unknown
// state 'Nowhere'; that tells the two transition cases apart, one with a wrong target and one with
// a wrong source. FloatTestedAsBool declares its parameter correctly and fails on the mode: "if"
// does not suit a float. BlendByMissingParameter has a valid clip, so the undeclared Speed is what
// stops it.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedController,
    ::testing::Values(
        DamagedCase{"NoLayers", R"({"name": "C"})", "no layers"},
        DamagedCase{"NoStates", R"({"name": "C", "layers": [{"name": "Base"}]})", "no states"},
        DamagedCase{"UnknownClip", R"({"name": "C", "layers": [{"states": [{"name": "S", "clip": "Run"}]}]})",
                    "unknown clip 'Run'"},
        DamagedCase{"TransitionToUnknownState",
                    R"({"name": "C", "layers": [{"states": [{"name": "S", "clip": "Idle"}],
                        "transitions": [{"name": "T", "from": "S", "to": "Nowhere"}]}]})",
                    "unknown state 'Nowhere'"},
        DamagedCase{"TransitionFromUnknownState",
                    R"({"name": "C", "layers": [{"states": [{"name": "S", "clip": "Idle"}],
                        "transitions": [{"name": "T", "from": "Elsewhere", "to": "S"}]}]})",
                    "unknown state 'Elsewhere'"},
        DamagedCase{"UnknownDefaultState",
                    R"({"name": "C", "layers": [{"defaultState": "X", "states": [{"name": "S", "clip": "Idle"}]}]})",
                    "unknown default state"},
        DamagedCase{"ConditionOnUnknownParameter",
                    R"({"name": "C", "layers": [{"states": [{"name": "S", "clip": "Idle"}],
                        "transitions": [{"name": "T", "from": "S", "to": "S", "conditions": [{"parameter": "Wave", "mode": "if"}]}]}]})",
                    "unknown parameter 'Wave'"},
        DamagedCase{"FloatTestedAsBool",
                    R"({"name": "C", "parameters": [{"name": "Speed", "type": "float"}],
                        "layers": [{"states": [{"name": "S", "clip": "Idle"}],
                        "transitions": [{"name": "T", "from": "S", "to": "S", "conditions": [{"parameter": "Speed", "mode": "if"}]}]}]})",
                    "cannot be tested"},
        DamagedCase{"NegativeDuration",
                    R"({"name": "C", "layers": [{"states": [{"name": "S", "clip": "Idle"}],
                        "transitions": [{"name": "T", "from": "S", "to": "S", "duration": -1}]}]})",
                    "bad duration"},
        DamagedCase{"UnknownParameterType", R"({"name": "C", "parameters": [{"name": "P", "type": "colour"}]})",
                    "a parameter needs"},
        DamagedCase{"BlendByMissingParameter",
                    R"({"name": "C", "layers": [{"states": [{"name": "S", "blend": {"parameter": "Speed",
                        "children": [{"clip": "Idle", "threshold": 0}]}}]}]})",
                    "not a float parameter"},
        DamagedCase{
            "StateTwice",
            R"({"name": "C", "layers": [{"states": [{"name": "S", "clip": "Idle"}, {"name": "S", "clip": "Idle"}]}]})",
            "defined twice"},
        DamagedCase{"LayersNotAList", R"({"name": "C", "layers": 3})", "not a list"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnimatorController, ReadsStatesTransitionsAndParameters) {
    AnimationLibrary library;
    // Clips have to come before the controller, because a state's clip name is looked up while the
    // controller is being added.
    ASSERT_TRUE(library.AddClipJson(R"({"name": "Idle", "length": 1, "wrapMode": "loop"})", "idle"));
    ASSERT_TRUE(library.AddClipJson(R"({"name": "Wave", "length": 2})", "wave"));
    ASSERT_TRUE(library.AddControllerJson(R"({"name": "Walker",
        "parameters": [{"name": "Wave", "type": "bool", "default": true}],
        "layers": [{"name": "Base", "defaultState": "Waving", "ikPass": true,
          "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Waving", "clip": "Wave", "speed": 2}],
          "transitions": [{"name": "FromWavingToIdle", "from": "Waving", "to": "Idle", "exitTime": 0.9, "duration": 0.2}]}]})",
                                          "walker"));
    auto c = library.Controller("Walker");
    // A refused controller would give an empty result here, so the test must stop before c is
    // dereferenced.
    ASSERT_TRUE(c);
    ASSERT_EQ(c->layers.size(), 1u);
    const auto& layer = c->layers[0];
    EXPECT_TRUE(layer.ikPass);
    // State names become positions in the list: Waving is the second state, hence 1. The
    // transition's destination further down is Idle, hence 0.
    EXPECT_EQ(layer.defaultState, 1);
    // The states themselves say nothing about looping, so the flag follows the clip: Idle has
    // wrapMode loop, while Wave gives no mode and does not loop.
    EXPECT_TRUE(layer.states[0].loop);
    EXPECT_FALSE(layer.states[1].loop);
    EXPECT_FLOAT_EQ(layer.states[1].speed, 2.0f);
    ASSERT_EQ(layer.transitions.size(), 1u);
    // Stating exitTime in the JSON is enough to switch the flag on; the text has no separate key
    // for it.
    EXPECT_TRUE(layer.transitions[0].hasExitTime);
    EXPECT_FLOAT_EQ(layer.transitions[0].exitTime, 0.9f);
    EXPECT_EQ(layer.transitions[0].destination, 0);
    // This parameter is called Wave like one of the clips, and the two names do not collide.
    EXPECT_TRUE(c->parameters[0].defaultBool);
}
