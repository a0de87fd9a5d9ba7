/*
 * Checks that the local Android interop records what the game asks for: packages come from
 * settings or direct calls, opened links go to a list and the log, and leaving the app asks the
 * engine to quit. Each test builds its own interop, and the last one swaps the current instance.
 */
#include <memory>
#include <string>
#include <vector>

#include "ServicesTestSupport.h"
#include "platform/engine/Log.h"
#include "platform/json/JsonReader.h"
#include "platform/services/LocalAndroidInterop.h"

using LocalAndroidInteropTest = ServicesTest;

TEST_F(LocalAndroidInteropTest, InstalledPackagesComeFromTheSettingAndAreReadAfresh) {
    auto dict = JsonReader::ParseDict(R"({"installedPackages": ["com.a", 7, "com.b"]})");
    ASSERT_TRUE(dict);
    LogCapture cap;
    LocalAndroidInterop interop(LocalAndroidInterop::Settings::FromJson(*dict));
    // The 7 is logged and dropped while its neighbours stay, so one bad entry does not cost the
    // whole list.
    EXPECT_TRUE(cap.Contains("LocalAndroidInterop: setting \"installedPackages[]\" is not a text"));
    EXPECT_EQ(interop.InstalledPackages(), (std::vector<std::string>{"com.a", "com.b"}));
    interop.AddPackage("com.c");
    interop.RemovePackage("com.a");
    EXPECT_EQ(interop.InstalledPackages(), (std::vector<std::string>{"com.b", "com.c"}));
    interop.SetInstalledPackages({});
    EXPECT_TRUE(interop.InstalledPackages().empty());
    // Counts the three InstalledPackages calls above; adding, removing and setting packages are
    // not reads.
    EXPECT_EQ(interop.PackageReads(), 3);
    EXPECT_TRUE(LocalAndroidInterop().InstalledPackages().empty());
}

TEST_F(LocalAndroidInteropTest, LinksAreLoggedNotOpened) {
    LocalAndroidInterop interop;
    LogCapture cap;
    interop.OpenUrl("market://details?id=com.a");
    interop.OpenUrl("https://example.org/page");
    EXPECT_EQ(interop.OpenedUrls(),
              (std::vector<std::string>{"market://details?id=com.a", "https://example.org/page"}));
    EXPECT_TRUE(cap.Contains("LocalAndroidInterop: open market://details?id=com.a"));
    EXPECT_FALSE(Engine::QuitRequested());
}

TEST_F(LocalAndroidInteropTest, LeavingTheAppEndsTheEnginesRun) {
    LocalAndroidInterop interop;
    interop.ExitApp();
    EXPECT_TRUE(interop.ExitRequested());
    EXPECT_TRUE(Engine::QuitRequested());
    int frames = 0;
    // Quit was requested beforehand, so Run ends before its first callback and frames stays 0
    // instead of reaching 100.
    Engine::Run([&] { return ++frames < 100; }, kDt);
    EXPECT_EQ(frames, 0);
}

TEST_F(LocalAndroidInteropTest, CurrentIsTheInstalledInterop) {
    auto mine = std::make_shared<LocalAndroidInterop>();
    AndroidInterop::Install(mine);
    EXPECT_EQ(AndroidInterop::Current(), mine);
    AndroidInterop::Install(nullptr);
    EXPECT_NE(AndroidInterop::Current(), mine);
    AndroidInterop::Install(nullptr);
}
