/*
 * Checks the player's state: its starting values, ids, play time, owned items and the answers it
 * derives from settings and globals. Most tests work on the shared LocalPlayer instance and on
 * static values in Globals, Time and SystemInfo, so they depend on the fixture to put that state
 * back. The test of ids builds players of its own instead, because it has to compare two of them.
 */
#include "core/LocalPlayer.h"

#include <gtest/gtest.h>

#include <string>

#include "core/Globals.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/SystemInfo.h"
#include "platform/engine/Time.h"

namespace {

// The instance is also reset before a test, so one used elsewhere in the same process cannot leak
// in. Globals and engine state are put back afterwards, since some tests overwrite them.
class LocalPlayerTest : public ::testing::Test {
protected:
    void SetUp() override { LocalPlayer::ResetInstance(); }
    void TearDown() override {
        LocalPlayer::ResetInstance();
        Globals::Reset();
        Engine::Reset();
    }
};

// An id is exactly 32 upper-case hexadecimal digits; lower case is refused, and so is an empty
// text.
bool IsId(const std::string& s) {
    if (s.size() != 32) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}

// The fractions are compared exactly, which works because the expected values are float literals
// too. A double 0.4 would differ from the stored 0.4f.
TEST_F(LocalPlayerTest, AFreshPlayerHasTheStartingValues) {
    const LocalPlayer& p = LocalPlayer::Instance();
    EXPECT_EQ(p.SoundFxVolume, 0.4f);
    EXPECT_EQ(p.MusicVolume, 0.4f);
    EXPECT_EQ(p.VehicleID, 0);
    EXPECT_FALSE(p.Rated);
    EXPECT_EQ(p.DriveCam, 2);
    EXPECT_TRUE(p.Traffic);
    EXPECT_EQ(p.Gearbox, GearboxType::eAutomatic);
    EXPECT_EQ(p.Spawn, "-172_-138 VXNorth");
    EXPECT_EQ(p.SSensitivity, 1.0f);
    EXPECT_EQ(p.TimeOfDay, 0.5f);
    EXPECT_EQ(p.DayNightType, 0);
    EXPECT_EQ(p.RainMode, 0);
    EXPECT_EQ(p.ShadowMode, 0);
    EXPECT_EQ(p.MirrorMode, 0);
    EXPECT_FALSE(p.Gamepad);
    EXPECT_EQ(p.DayLength, 1200);
    EXPECT_EQ(p.TimeStart, 0.0f);
    EXPECT_EQ(p.Token, "");
    EXPECT_FALSE(p.Online());
    EXPECT_TRUE(p.ServerSaved);
    EXPECT_FALSE(p.Services);
    EXPECT_EQ(p.Fires, 0);
    EXPECT_EQ(p.FuelPrice, 1.34f);
    EXPECT_EQ(p.SuppressantPrice, 0.54f);
    EXPECT_EQ(p.AdValue, 0);
    EXPECT_EQ(p.InputMode, InputMode::eTilt);
    EXPECT_EQ(p.GameQuality, Quality::eAuto);
    EXPECT_EQ(p.Funds(), 0);
    EXPECT_EQ(p.Bonus(), 0.0f);
    EXPECT_FALSE(p.SaveGameLoaded);
    EXPECT_FALSE(p.RealGameplay);
    EXPECT_TRUE(p.Items().empty());
    EXPECT_EQ(p.StoredPlayTime(), 0);
    // No value at all is expected here, which is not the same as an empty one.
    EXPECT_EQ(p.ServiceSavedData, std::nullopt);
    EXPECT_FALSE(p.ServiceInitializeCompleted);

    // The active profile is a new one with a unique id of its own.
    const Profile& profile = p.ActiveProfile();
    EXPECT_EQ(profile.ID(), -1);
    EXPECT_EQ(profile.Name(), std::optional<std::string>("Brandor I"));
    // Stops the test if there is no id, because the next line dereferences it.
    ASSERT_TRUE(profile.UniqueId());
    EXPECT_TRUE(IsId(*profile.UniqueId())) << *profile.UniqueId();
}

// The instance is fetched again after the reset instead of using the old reference, so the test
// holds whether the reset clears the object or replaces it.
TEST_F(LocalPlayerTest, InstanceIsOneStateUntilReset) {
    LocalPlayer& a = LocalPlayer::Instance();
    a.SetFunds(250);
    EXPECT_EQ(&LocalPlayer::Instance(), &a);
    EXPECT_EQ(LocalPlayer::Instance().Funds(), 250);
    LocalPlayer::ResetInstance();
    EXPECT_EQ(LocalPlayer::Instance().Funds(), 0);
}

// Both players are created straight after the same seed and asked for their ids in the same order.
// Had the ids come from the game's generator, the two sets would be equal.
TEST_F(LocalPlayerTest, IdsComeFromTheSystemRandomSourceNotTheGameSeed) {
    Random::InitState(1);
    LocalPlayer first;
    const std::string device1 = first.DeviceID();
    EXPECT_TRUE(IsId(device1)) << device1;
    EXPECT_EQ(first.DeviceID(), device1);  // kept once made
    EXPECT_NE(*first.ActiveProfile().UniqueId(), device1);

    Random::InitState(1);  // a second install with the same game seed
    LocalPlayer second;
    EXPECT_NE(second.DeviceID(), device1);
    EXPECT_NE(*second.ActiveProfile().UniqueId(), *first.ActiveProfile().UniqueId());

    second.SetDeviceID("0123456789ABCDEF0123456789ABCDEF");  // a loaded save's id
    EXPECT_EQ(second.DeviceID(), "0123456789ABCDEF0123456789ABCDEF");
}

// The stored seconds are added to the engine's time since start-up. With 100 stored, 10.5 gives
// 110 and 11.5 gives 112; rounding halves up would turn the first into 111.
TEST_F(LocalPlayerTest, PlayTimeAddsTheTimeSinceStartUpRoundingHalvesToEven) {
    LocalPlayer& p = LocalPlayer::Instance();
    p.SetStoredPlayTime(100);
    const struct {
        double since;
        int expected;
    } cases[] = {{0, 100}, {10.5, 110}, {11.5, 112}, {10.49, 110}, {10.51, 111}};
    for (const auto& c : cases) {
        Time::realtimeSinceStartup = c.since;
        EXPECT_EQ(p.TotalPlayTimeSeconds(), c.expected) << c.since;
        EXPECT_EQ(p.TotalPlayTime().count(), c.expected);
    }
}

// Being online follows directly from the token, so clearing the token is enough to go offline.
TEST_F(LocalPlayerTest, OnlineNeedsAToken) {
    LocalPlayer& p = LocalPlayer::Instance();
    EXPECT_FALSE(p.Online());
    p.Token = "t0k";
    EXPECT_TRUE(p.Online());
    p.Token.clear();
    EXPECT_FALSE(p.Online());
}

// Mode 0 follows the quality and is off only for low, mode 1 is on even at low quality, and 2 or
// -1 is off.
TEST_F(LocalPlayerTest, ShadowsAndMirrorsFollowModeAndQuality) {
    const struct {
        int mode;
        Quality quality;
        bool on;
    } cases[] = {
        {0, Quality::eAuto, true}, {0, Quality::eHigh, true},  {0, Quality::eLow, false},   {1, Quality::eLow, true},
        {1, Quality::eAuto, true}, {2, Quality::eHigh, false}, {-1, Quality::eAuto, false},
    };
    LocalPlayer& p = LocalPlayer::Instance();
    for (const auto& c : cases) {
        p.GameQuality = c.quality;
        p.ShadowMode = c.mode;
        p.MirrorMode = 0;
        EXPECT_EQ(p.IsShadows(), c.on) << "shadow mode " << c.mode;
        // The other mode is held at 0 in turn. In a row such as mode 1 with low quality, 0 would
        // give the opposite answer, so reading the wrong field would fail.
        p.ShadowMode = 0;
        p.MirrorMode = c.mode;
        EXPECT_EQ(p.IsMirrors(), c.on) << "mirror mode " << c.mode;
    }
}

// Items behave as a set: adding 12 twice stores it once, so a single removal takes it away.
// Removing 99, which is not owned, does nothing.
TEST_F(LocalPlayerTest, OwnedItems) {
    LocalPlayer& p = LocalPlayer::Instance();
    p.AddItem(12);
    p.AddItem(12);
    p.AddItem(3);
    EXPECT_TRUE(p.IsItem(12));
    EXPECT_FALSE(p.IsItem(4));
    EXPECT_EQ(p.Items().size(), 2u);
    p.RemoveItem(12);
    p.RemoveItem(99);
    EXPECT_FALSE(p.IsItem(12));
    p.ClearItems();
    EXPECT_FALSE(p.IsItem(3));
}

// Both answers are worked out when asked for, so changing the flag in mid-run takes effect at
// once.
TEST_F(LocalPlayerTest, BetaDecidesAdsAndTheVersionText) {
    EXPECT_FALSE(LocalPlayer::Instance().IsAds());
    EXPECT_EQ(Globals::VERSION(), "v1.4.7");
    Globals::Beta = true;
    EXPECT_TRUE(LocalPlayer::Instance().IsAds());
    EXPECT_EQ(Globals::VERSION(), "v1.4.7Beta");
}

// These are static values, so the test relies on the others in this fixture having restored what
// they changed.
TEST_F(LocalPlayerTest, GlobalsDefaults) {
    EXPECT_EQ(Globals::NextLevelName, "Menu");
    EXPECT_EQ(Globals::WorldId, 0);
    EXPECT_EQ(Globals::CustomPaintId, 1);
    EXPECT_FALSE(Globals::ShowFPS);
    EXPECT_TRUE(Globals::GooglePlay);
    EXPECT_FALSE(Globals::Force512MB);
    EXPECT_FALSE(Globals::Beta);
    EXPECT_EQ(Globals::CloudSaveName, "ZOR.save");
}

// The limit is inclusive: 512 counts as low and 513 does not. Sizes of 0 and -1 are not taken as
// low, and the force flag wins whatever the size, even at 4096.
TEST_F(LocalPlayerTest, LowMemory) {
    const struct {
        bool force;
        int megabytes;
        bool low;
    } cases[] = {{false, 0, false},  {true, 0, true},    {false, 512, true}, {false, 513, false},
                 {false, 256, true}, {true, 4096, true}, {false, -1, false}};
    for (const auto& c : cases) {
        Globals::Force512MB = c.force;
        SystemInfo::systemMemorySize = c.megabytes;
        EXPECT_EQ(Globals::IsLowMemory(), c.low) << c.force << " " << c.megabytes;
    }
}

}  // namespace
