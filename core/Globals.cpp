#include "core/Globals.h"

#include "core/GameConfig.h"
#include "platform/engine/SystemInfo.h"

const std::string& Globals::API_URL() { return GameConfig::Current().apiUrl; }

const std::string& Globals::PRIVACY_URL() { return GameConfig::Current().privacyUrl; }

std::string Globals::VERSION() { return Beta ? BaseVersion + "Beta" : BaseVersion; }

bool Globals::IsLowMemory() {
    const int mb = SystemInfo::systemMemorySize;
    return Force512MB || (mb > 0 && mb <= 512);
}

void Globals::Reset() {
    BaseVersion = "v1.4.7";
    NextLevelName = "Menu";
    WorldId = 0;
    CustomPaintId = 1;
    ShowFPS = false;
    GooglePlay = true;
    Force512MB = false;
    Beta = false;
    CloudSaveName = "ZOR.save";
}
