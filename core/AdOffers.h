#pragma once
#include <string>

#include "core/QVTools.h"

// Base of an advertising provider: rewarded videos, an offer wall with credits. The base keeps
// what it is handed and offers nothing, so a game without a provider simply sees no adverts.
// A user id is a text; the empty text stands for none.
class AdOffers {
public:
    virtual ~AdOffers() = default;

    virtual void Initialize(const std::string& userid, QVTools::CallbackArg onAvailabilityChanged);
    virtual void UnInitialize();
    virtual bool IsVideoReady() const;
    // `success` gets the reward amount (a boxed int); `fail` runs when the video cannot show.
    virtual void ShowVideo(QVTools::CallbackArg success, QVTools::Callback fail);
    virtual bool IsWallReady() const;
    virtual void ShowWall(QVTools::CallbackArg onCompleted);
    virtual void OnPause(bool pause);
    virtual std::string GetDefaultUserId();
    virtual void Tick();
    virtual int GetTotalCredits() const;
    virtual std::string GetProviderId() const;
    virtual void SetUserId(const std::string& userid);

    bool IsInitialized() const { return _init; }

protected:
    std::string _userid;
    bool _init = false;
    int _totalCredits = 0;
    QVTools::CallbackArg _onVideoSuccess;
    QVTools::Callback _onVideoFailed;
    QVTools::CallbackArg _onWallCompleted;
    QVTools::CallbackArg _onAvailabilityChanged;
};
