/*
 * Turns statuses into text for logs and leaves the process-wide instance to a ServiceSlot, with
 * GamesServicesLocal as the fallback type.
 */
#include "platform/services/GamesServices.h"

#include <utility>

#include "platform/services/GamesServicesLocal.h"
#include "platform/services/ServiceSlot.h"

const char* GamesServices::StatusName(Status status) {
    switch (status) {
        case Status::Success:
            return "success";
        case Status::NotSignedIn:
            return "not signed in";
        case Status::Failed:
            return "failed";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return "failed";
}

std::shared_ptr<GamesServices> GamesServices::Current() {
    return ServiceSlot<GamesServices>::Current<GamesServicesLocal>();
}

void GamesServices::Install(std::shared_ptr<GamesServices> services) {
    ServiceSlot<GamesServices>::Install(std::move(services));
}
