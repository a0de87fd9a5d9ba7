#include "platform/services/GamesServices.h"

#include <utility>

#include "platform/services/GamesServicesLocal.h"

namespace {
std::shared_ptr<GamesServices>& Installed() {
    static std::shared_ptr<GamesServices> services;
    return services;
}
}  // namespace

const char* GamesServices::StatusName(Status status) {
    switch (status) {
        case Status::Success:
            return "success";
        case Status::NotSignedIn:
            return "not signed in";
        case Status::Failed:
            return "failed";
    }
    return "failed";
}

std::shared_ptr<GamesServices> GamesServices::Current() {
    auto& services = Installed();
    if (!services) services = std::make_shared<GamesServicesLocal>();
    return services;
}

void GamesServices::Install(std::shared_ptr<GamesServices> services) { Installed() = std::move(services); }
