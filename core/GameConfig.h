#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The game's build-wide configuration values that are not game rules: the service address and
// signature offset, the save password's fixed letters, links, and the ids of the outside
// services. They live in the authored content as "settings.json" and are read once at start-up
// (GameConfig::Load with the --content folder); nothing secret is written in the code.
//
// A key that is missing or malformed keeps its built-in default and is logged. The two secrets
// (savePassword, apiOffset) have only placeholder defaults: without the content file the game
// still runs, but its saves and server copies do not match those of a normal install.
//
// File layout (every group and key optional):
// {
//   "service": {"apiUrl": text, "offset": 9 upper-case hex digits, "privacyUrl": text},
//   "save": {"password": 2 upper-case letters, "base64qon": [alphabet character, substitute]},
//   "ads": {"videoGameId": text, "offerAppKey": text},
//   "store": {"googlePlay": link prefix, "amazon": link prefix, "packageId": text},
//   "social": {"appLink": text, "webLink": text, "appPackage": text},
//   "siblingApps": [package ids],
//   "achievements": {"<achievement class name>": games-services id}
// }
class GameConfig {
public:
    std::string apiUrl = "https://api.hydrant-game.example/v1/";
    std::string apiOffset = "000000000";  // placeholder; the real one comes from the file
    std::string privacyUrl = "https://hydrant-game.example/privacy.html";
    std::string savePassword = "AA";  // placeholder; the real one comes from the file
    char base64qonFrom = '/';
    char base64qonTo = '_';
    std::string adsVideoGameId = "3512067";
    std::string adsOfferAppKey = "hydrant-offers-7f2c91";
    std::string storeLinkGooglePlay = "market://details?id=";
    std::string storeLinkAmazon = "amzn://apps/android?p=";
    std::string packageId = "game.hydrant.firetruck";
    std::string socialAppLink = "fb://page/104417231288";
    std::string socialWebLink = "https://www.facebook.com/hydrant.firetruck";
    std::string socialAppPackage = "com.facebook.katana";
    std::vector<std::string> siblingApps{"game.hydrant.towtruck", "game.hydrant.ambulance", "game.hydrant.police",
                                         "game.hydrant.citybus"};
    // Achievement class name to games-services id, in file order.
    std::vector<std::pair<std::string, std::string>> achievementIds;

    // The games-services id of an achievement class; the class name itself when the file
    // names none (the local games-services emulation accepts any id).
    std::string AchievementId(std::string_view className) const;

    static constexpr std::string_view fileName = "settings.json";

    // The configuration in use. Before any Load it loads from $HYDRANT_CONTENT when that is
    // set (tests), else keeps the built-in defaults (logged once).
    static const GameConfig& Current();
    // Reads <contentFolder>/settings.json; false (logged) when the file cannot be read or
    // parsed, and the built-in defaults are used. Either way Current() is replaced.
    static bool Load(const std::filesystem::path& contentFolder);
    // As Load, from text; `source` names it in log lines.
    static bool LoadText(std::string_view text, std::string_view source = fileName);
    // For tests: use exactly this configuration.
    static void SetCurrent(GameConfig config);
    // Back to "not loaded".
    static void Reset();
};
