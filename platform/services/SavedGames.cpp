/*
 * Gives each status its fixed text and finds the process-wide service through ServiceSlot, naming
 * SavedGamesLocal as the default.
 */
#include "platform/services/SavedGames.h"

#include <utility>

#include "platform/services/SavedGamesLocal.h"
#include "platform/services/ServiceSlot.h"

const char* SavedGames::StatusName(Status status) {
    switch (status) {
        case Status::Success:
            return "success";
        case Status::NotSignedIn:
            return "not signed in";
        case Status::Timeout:
            return "timeout";
        case Status::InternalError:
            return "internal error";
        case Status::BadInput:
            return "bad input";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "internal error";
}

std::shared_ptr<SavedGames> SavedGames::Current() { return ServiceSlot<SavedGames>::Current<SavedGamesLocal>(); }

void SavedGames::Install(std::shared_ptr<SavedGames> savedGames) {
    ServiceSlot<SavedGames>::Install(std::move(savedGames));
}
