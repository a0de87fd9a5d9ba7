#pragma once
#include <functional>
#include <optional>
#include <string>

#include "core/APIRequest.h"
#include "core/QVObject.h"
#include "platform/json/JsonValue.h"

struct APIResponse;

// What a request's caller is handed its answer through.
using APIResponseCallback = std::function<void(const APIResponse&)>;

// One parsed answer of the game service. The texts are read from the answer dictionary once,
// when the answer is made; each is none when its key is missing or holds something other than
// a text.
struct APIResponse {
    APIResponse() = default;
    // Reads "status", "action", "data", "error", "errorLong" and "token" from `dict` (a null
    // handle reads as an empty answer).
    APIResponse(JsonDict dict, QVObject context, APIResponseCallback callback,
                std::optional<APIRequest> request = std::nullopt);

    JsonDict Dict;                                // the whole answer; never a null handle
    std::optional<std::string> Status;            // "status"
    std::optional<std::string> Action;            // "action"
    JsonValue Data;                               // "data", any value, null when missing
    std::optional<std::string> Error;             // "error", the service's short code
    std::optional<std::string> ErrorDescription;  // "errorLong"
    std::optional<std::string> Token;             // "token"
    QVObject Context;                             // the caller's context, passed through
    std::optional<APIRequest> Request;            // only on the gateway's own failure answer
    APIResponseCallback Callback;                 // the callback the answer went to

    // The status is exactly "ok" (letter case counts; no status is no success).
    bool IsResponseSuccess() const { return Status && *Status == "ok"; }
};
