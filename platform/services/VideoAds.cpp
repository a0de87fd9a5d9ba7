#include "platform/services/VideoAds.h"

#include <utility>

#include "platform/services/LocalVideoAds.h"
#include "platform/services/ServiceSettings.h"

namespace {
std::shared_ptr<VideoAds>& Installed() {
    static std::shared_ptr<VideoAds> ads;
    return ads;
}
}  // namespace

const char* VideoAds::ResultName(Result result) {
    switch (result) {
        case Result::Failed:
            return "failed";
        case Result::Skipped:
            return "skipped";
        case Result::Finished:
            return "finished";
    }
    return "failed";
}

bool VideoAds::ParseResult(std::string_view text, Result& out) {
    for (Result r : {Result::Failed, Result::Skipped, Result::Finished}) {
        if (ServiceSettings::EqualsIgnoreCase(text, ResultName(r))) {
            out = r;
            return true;
        }
    }
    return false;
}

std::shared_ptr<VideoAds> VideoAds::Current() {
    auto& ads = Installed();
    if (!ads) ads = std::make_shared<LocalVideoAds>();
    return ads;
}

void VideoAds::Install(std::shared_ptr<VideoAds> ads) { Installed() = std::move(ads); }
