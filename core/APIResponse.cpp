/*
 * Turns an answer dictionary into the fields of an APIResponse, copying the texts out once so that
 * later readers need no lookup or kind check.
 */
#include "core/APIResponse.h"

#include <utility>

namespace {
std::optional<std::string> TextOf(const JsonDict& dict, std::string_view key) {
    const JsonValue* value = dict.Find(key);
    if (!value) return std::nullopt;
    const std::string* text = value->GetString();
    return text ? std::optional<std::string>(*text) : std::nullopt;
}
}  // namespace

APIResponse::APIResponse(JsonDict dict, QVObject context, APIResponseCallback callback,
                         std::optional<APIRequest> request)
    : Dict(dict.IsNull() ? JsonDict() : std::move(dict)),
      Context(std::move(context)),
      Request(std::move(request)),
      Callback(std::move(callback)) {
    // Reads the member Dict, not the parameter, which may have been moved from and may have been a
    // null handle.
    Status = TextOf(Dict, "status");
    Action = TextOf(Dict, "action");
    Data = Dict.Get("data");
    Error = TextOf(Dict, "error");
    ErrorDescription = TextOf(Dict, "errorLong");
    Token = TextOf(Dict, "token");
}
