#include "platform/services/SavedGames.h"

#include <utility>

#include "platform/services/SavedGamesLocal.h"

namespace {
std::shared_ptr<SavedGames>& Installed() {
    static std::shared_ptr<SavedGames> savedGames;
    return savedGames;
}
}  // namespace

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
    return "internal error";
}

std::shared_ptr<SavedGames> SavedGames::Current() {
    auto& savedGames = Installed();
    if (!savedGames) savedGames = std::make_shared<SavedGamesLocal>();
    return savedGames;
}

void SavedGames::Install(std::shared_ptr<SavedGames> savedGames) { Installed() = std::move(savedGames); }
