/*
 * Answers for a provider with nothing to show: callbacks are stored for derived classes but none
 * is called here, and both readiness queries return false.
 */
#include "core/AdOffers.h"

void AdOffers::Initialize(const std::string& userid, QVTools::CallbackArg onAvailabilityChanged) {
    _userid = userid;
    _onAvailabilityChanged = std::move(onAvailabilityChanged);
}

// Drops only the availability callback; the user id and the video and wall callbacks stay until
// they are replaced.
void AdOffers::UnInitialize() { _onAvailabilityChanged = nullptr; }

bool AdOffers::IsVideoReady() const { return false; }

void AdOffers::ShowVideo(QVTools::CallbackArg success, QVTools::Callback fail) {
    _onVideoSuccess = std::move(success);
    _onVideoFailed = std::move(fail);
}

bool AdOffers::IsWallReady() const { return false; }

void AdOffers::ShowWall(QVTools::CallbackArg onCompleted) { _onWallCompleted = std::move(onCompleted); }

void AdOffers::OnPause(bool) {}

std::string AdOffers::GetDefaultUserId() { return {}; }

void AdOffers::Tick() {}

int AdOffers::GetTotalCredits() const { return _totalCredits; }

std::string AdOffers::GetProviderId() const { return "adxp"; }

void AdOffers::SetUserId(const std::string&) {}
