#include "core/LocalPlayer.h"

#include <algorithm>

#include "core/Globals.h"
#include "core/QVTools.h"
#include "platform/engine/Time.h"
#include "platform/math/Mathf.h"

namespace {

std::unique_ptr<LocalPlayer>& Slot() {
    static std::unique_ptr<LocalPlayer> instance;
    return instance;
}

// 16 bytes of the operating system's random source as 32 upper-case hex digits: ids that must
// differ between installs, so never from the seeded game random numbers.
std::string NewId() { return QVTools::GetHexString(QVTools::SystemRandomBytes(16)); }

bool ModeOn(int mode, Quality quality) {
    if (mode == 0) return quality == Quality::eAuto || quality == Quality::eHigh;
    return mode == 1;
}

}  // namespace

LocalPlayer& LocalPlayer::Instance() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<LocalPlayer>();
    return *slot;
}

void LocalPlayer::ResetInstance() { Slot().reset(); }

LocalPlayer::LocalPlayer() : _activeProfile(CreateNewProfile()) { _activeProfile.SetUniqueId(NewId()); }

const std::string& LocalPlayer::DeviceID() {
    if (_deviceid.empty()) _deviceid = NewId();
    return _deviceid;
}

Profile LocalPlayer::CreateNewProfile() { return Profile(JsonDict{{"name", "Brandor I"}, {"id", -1}, {"token", ""}}); }

int LocalPlayer::TotalPlayTimeSeconds() const {
    const float total = static_cast<float>(std::max(0, _totalPlayTime)) + static_cast<float>(Time::realtimeSinceStartup);
    // Beyond the largest int the float would not convert: the play time stops growing there.
    if (total >= 2147483520.0f) return 2147483520;
    return Mathf::RoundToInt(total);
}

bool LocalPlayer::IsAds() const { return Globals::Beta; }

bool LocalPlayer::IsShadows() const { return ModeOn(ShadowMode, GameQuality); }

bool LocalPlayer::IsMirrors() const { return ModeOn(MirrorMode, GameQuality); }
