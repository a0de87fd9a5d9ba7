/*
 * Turns advert results into names and back, and leaves the process-wide choice of SDK to
 * ServiceSlot, which makes a LocalVideoAds when none is installed.
 */
#include "platform/services/VideoAds.h"

#include <utility>

#include "platform/services/LocalVideoAds.h"
#include "platform/services/ServiceSlot.h"
#include "platform/services/ServiceSettings.h"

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
    // Compares with ResultName itself, so both directions share one spelling: "SKIPPED" gives
    // Skipped, and an unknown text leaves `out` as it was.
    for (Result r : {Result::Failed, Result::Skipped, Result::Finished}) {
        if (ServiceSettings::EqualsIgnoreCase(text, ResultName(r))) {
            out = r;
            return true;
        }
    }
    return false;
}

std::shared_ptr<VideoAds> VideoAds::Current() { return ServiceSlot<VideoAds>::Current<LocalVideoAds>(); }

void VideoAds::Install(std::shared_ptr<VideoAds> ads) { ServiceSlot<VideoAds>::Install(std::move(ads)); }
