/*
 * Checks how StaticInterop reaches the device and the engine, with a LocalAndroidInterop in place
 * of a real phone. The fixture gives each test a new device through SetInterop; the tests set its
 * installed packages, then read back the URLs, package reads and exit request it recorded. Links
 * come from the current GameConfig, and Globals::GooglePlay picks between the two stores.
 * StaticInterop remembers the package list between calls, so the order of calls inside a test
 * matters.
 */
#include "core/StaticInterop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameConfig.h"
#include "core/Globals.h"
#include "platform/engine/Engine.h"
#include "platform/services/LocalAndroidInterop.h"

namespace {

class StaticInteropTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Globals::Reset();
        GameConfig config;
        config.storeLinkGooglePlay = "market://details?id=";
        config.storeLinkAmazon = "amzn://apps/android?p=";
        config.packageId = "com.example.hydrant";
        config.socialAppLink = "fb://page/1234";
        config.socialWebLink = "https://www.facebook.com/hydrant";
        config.socialAppPackage = "com.facebook.katana";
        GameConfig::SetCurrent(config);
        device = std::make_shared<LocalAndroidInterop>();
        StaticInterop::SetInterop(device);
    }
    void TearDown() override {
        // StaticInterop holds the device in static state that outlives the fixture, so it has to
        // be let go here or the next user would still reach this test's device.
        StaticInterop::SetInterop(nullptr);
        GameConfig::Reset();
        Globals::Reset();
        Engine::Reset();
    }
    std::shared_ptr<LocalAndroidInterop> device;
};

TEST_F(StaticInteropTest, CountsEveryMatchBetweenInstalledPackagesAndIds) {
    struct Case {
        std::vector<std::string> installed, ids;
        int expected;
    };
    const Case cases[] = {
        {{"com.a", "com.b"}, {"com.b", "com.c"}, 1},
        {{"com.a", "com.b"}, {"com.b", "com.b"}, 2},  // an id given twice counts twice
        {{"com.a", "com.b"}, {"com.a", "com.b"}, 2},
        {{"com.a", "com.b"}, {}, 0},
        {{}, {"com.a"}, 0},
        {{"com.a"}, {"COM.A", "com.a "}, 0},  // exact names only
    };
    for (const Case& c : cases) {
        device->SetInstalledPackages(c.installed);
        // Drops the list remembered from the previous case but leaves the device in place. Without
        // it the case with nothing installed would be counted against com.a and com.b and give 1
        // instead of 0.
        StaticInterop::Reset();
        EXPECT_EQ(StaticInterop::AppsInstalled(c.ids), c.expected) << testing::PrintToString(c.ids);
    }
}

TEST_F(StaticInteropTest, ThePackageListIsReadOnceUntilAStorePageDropsIt) {
    device->SetInstalledPackages({"com.a"});
    EXPECT_EQ(StaticInterop::AppsInstalled({"com.a", "com.b"}), 1);
    device->AddPackage("com.b");
    EXPECT_EQ(StaticInterop::AppsInstalled({"com.a", "com.b"}), 1);  // cached
    // With false the remembered list survives: com.b is already on the device, yet the count stays
    // 1 and no second read happens.
    StaticInterop::ShowAppStorePage("com.c", false);
    EXPECT_EQ(StaticInterop::AppsInstalled({"com.a", "com.b"}), 1);
    EXPECT_EQ(device->PackageReads(), 1);
    StaticInterop::ShowAppStorePage("com.b", true);
    EXPECT_EQ(StaticInterop::AppsInstalled({"com.a", "com.b"}), 2);
    EXPECT_EQ(device->PackageReads(), 2);
}

TEST_F(StaticInteropTest, StorePagesTakeTheSelectedStoresLink) {
    for (bool googlePlay : {true, false}) {
        Globals::GooglePlay = googlePlay;
        const std::string prefix = googlePlay ? "market://details?id=" : "amzn://apps/android?p=";
        StaticInterop::ShowAppStorePage("com.sibling", true);
        StaticInterop::CallShowDetailStorePage();
        const auto& opened = device->OpenedUrls();
        // The list grows over both passes, so only its last two entries belong to this one. The
        // assertion must be fatal, because size() - 2 is unsigned and would wrap round on a
        // shorter list.
        ASSERT_GE(opened.size(), 2u);
        EXPECT_EQ(opened[opened.size() - 2], prefix + "com.sibling");
        EXPECT_EQ(opened.back(), prefix + "com.example.hydrant");
    }
}

TEST_F(StaticInteropTest, TheSocialPageOpensInItsAppWhenInstalled) {
    struct Case {
        std::vector<std::string> installed;
        const char* expected;
    };
    const Case cases[] = {
        {{"com.a", "com.facebook.katana", "com.b"}, "fb://page/1234"},
        {{"com.a"}, "https://www.facebook.com/hydrant"},
        {{}, "https://www.facebook.com/hydrant"},
    };
    // No Reset between the cases: opening the social page does not use the remembered list.
    for (const Case& c : cases) {
        device->SetInstalledPackages(c.installed);
        StaticInterop::CallOpenFacebookProfile();
        EXPECT_EQ(device->OpenedUrls().back(), c.expected);
    }
}

TEST_F(StaticInteropTest, TheSocialPageReadsThePackagesAfreshAndLeavesTheCache) {
    device->SetInstalledPackages({"com.a"});
    // Fills the cache before the social app is added, so a later count of 2 would show that
    // opening the page had replaced it.
    EXPECT_EQ(StaticInterop::AppsInstalled({"com.a", "com.facebook.katana"}), 1);
    device->AddPackage("com.facebook.katana");
    StaticInterop::CallOpenFacebookProfile();
    EXPECT_EQ(device->OpenedUrls().back(), "fb://page/1234");
    EXPECT_EQ(StaticInterop::AppsInstalled({"com.a", "com.facebook.katana"}), 1);  // still the cached list
}

TEST_F(StaticInteropTest, QuitEndsTheRun) {
    EXPECT_FALSE(Engine::QuitRequested());
    StaticInterop::Quit();
    EXPECT_TRUE(device->ExitRequested());
    EXPECT_TRUE(Engine::QuitRequested());
}

TEST_F(StaticInteropTest, WithoutAnInteropOfItsOwnItUsesTheProcesssOne) {
    auto installed = std::make_shared<LocalAndroidInterop>();
    installed->SetInstalledPackages({"com.a"});
    AndroidInterop::Install(installed);
    StaticInterop::SetInterop(nullptr);
    EXPECT_EQ(StaticInterop::AppsInstalled({"com.a"}), 1);
    // TearDown does not touch the process-wide interop, so it is cleared here to keep later tests
    // from falling back to this one.
    AndroidInterop::Install(nullptr);
}

}  // namespace
