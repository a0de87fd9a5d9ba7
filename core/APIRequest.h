#pragma once
#include <string>

#include "platform/json/JsonValue.h"

// One request handed to the gateway: the path as the caller gave it, the caller's own request
// dictionary (with the gateway's "rc" and "qon" stamps; a null handle when none was given) and
// whether it went through PostRequest. Kept on the gateway's failure answer, so the caller can
// send it again.
struct APIRequest {
    std::string Url;
    JsonDict Data = JsonDict::Null();
    bool Post = false;
};
