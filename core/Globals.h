#pragma once
#include <string>

// Build-wide settings that several parts of the game read. No instances.
// The service address and the privacy link come from the game's settings file (GameConfig).
class Globals {
public:
    static const std::string& API_URL();
    static const std::string& PRIVACY_URL();

    // The version text without the beta mark (C++ reserves the double-underscore name).
    static inline std::string BaseVersion = "v1.4.7";
    // BaseVersion, directly followed by "Beta" in the beta configuration.
    static std::string VERSION();

    static inline std::string NextLevelName = "Menu";  // the scene the loader loads next
    static inline int WorldId = 0;                     // sent as "worldid" at login
    static inline int CustomPaintId = 1;               // item id of the custom-colour paint
    static inline bool ShowFPS = false;
    static inline bool GooglePlay = true;   // store pages in Google Play form, else Amazon
    static inline bool Force512MB = false;  // treat the device as low on memory
    static inline bool Beta = false;
    static inline std::string CloudSaveName = "ZOR.save";

    // Force512MB, or a known system memory of at most 512 MB.
    static bool IsLowMemory();

    // For tests: every setting back to the value the game ships with.
    static void Reset();
};
