/*
 * Carries the game's requests to a service that is emulated inside the process. Both ways of
 * sending meet in Send, which stamps the request with the session and a running number and starts
 * a routine. At the end of the frame the routine asks ServiceEmulation for the answer text, parses
 * it and calls the callback. The session number is learned from an answer and added to later
 * requests, and it is shared by the whole process, as is the counter. In beta mode the traffic is
 * logged with the values of listed keys masked.
 */
#include "core/APIManager.h"

#include <utility>

#include "core/GameConfig.h"
#include "core/GameDataProperties.h"
#include "core/Globals.h"
#include "core/LocalPlayer.h"
#include "core/QVTools.h"
#include "core/ServiceEmulation.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonWriter.h"

namespace {
// Held for the whole process: they outlive every gateway object.
std::int64_t gQonSession = 0;
int gRequestCounter = 0;
APIManager* gInstance = nullptr;

// Length as the service counts it: UTF-16 code units of the UTF-8 text.
std::size_t CharacterCount(std::string_view text) {
    // Text of one ASCII letter, one two-byte letter and one four-byte symbol is 7 bytes long but
    // counts 1 + 1 + 2 = 4.
    std::size_t n = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) == 0x80) continue;  // continuation byte
        n += c >= 0xF0 ? 2 : 1;            // four-byte sequences need a surrogate pair
    }
    return n;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        // Folds ASCII letters only, so the result does not depend on the locale.
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

bool IsSecretKey(std::string_view key) {
    for (std::string_view secret : APIManager::SecretKeys())
        if (EqualsIgnoreCase(key, secret)) return true;
    return false;
}

void MaskValue(JsonValue& value) {
    // A listed key hides its whole value, even a dictionary or list; other values are searched to
    // any depth. Plain values outside a listed key stay as they are.
    if (value.IsDict()) {
        for (auto& [key, child] : value.AsDict()) {
            if (IsSecretKey(key))
                child = JsonValue("***");
            else
                MaskValue(child);
        }
    } else if (value.IsList()) {
        for (JsonValue& child : value.AsList()) MaskValue(child);
    }
}
}  // namespace

// --- Process-wide values -------------------------------------------------------------------

APIManager* APIManager::Instance() { return gInstance; }
void APIManager::ResetQon() { gQonSession = 0; }
std::int64_t APIManager::QonSession() { return gQonSession; }
int APIManager::RequestCounter() { return gRequestCounter; }

// Clears the request counter as well, whereas ResetQon drops only the session.
void APIManager::ResetProcessState() {
    gQonSession = 0;
    gRequestCounter = 0;
}

const std::string& APIManager::Offset() { return GameConfig::Current().apiOffset; }

// --- Lifetime ------------------------------------------------------------------------------

void APIManager::Awake() {
    sceneObject().KeepAcrossScenes();
    gInstance = this;
}

void APIManager::Start() { TakeNeighbours(); }

void APIManager::OnDestroy() {
    // A newer gateway may already have taken the pointer in Awake; destroying the older one must
    // not clear it.
    if (gInstance == this) gInstance = nullptr;
}

void APIManager::TakeNeighbours() {
    // Looks only while nothing has been found. ProcessLocal calls this again, so a component added
    // after Start is still picked up.
    if (!_data) _data = GetComponent<GameDataProperties>();
}

// --- Sending -------------------------------------------------------------------------------

void APIManager::SendRequest(std::string_view url, JsonDict request, ResponseCallback callback, QVObject context) {
    Send(url, std::move(request), std::move(callback), std::move(context), false);
}

void APIManager::PostRequest(std::string_view url, JsonDict request, ResponseCallback callback, QVObject context) {
    Send(url, std::move(request), std::move(callback), std::move(context), true);
}

void APIManager::Send(std::string_view url, JsonDict request, ResponseCallback callback, QVObject context, bool post) {
    // A null request goes out unstamped and does not use up a number. A qon set by the caller is
    // kept, while rc is set here in any case: the first request carries 0 and leaves the counter
    // at 1.
    if (!request.IsNull()) {
        if (gQonSession != 0 && !request.Has("qon")) request.Set("qon", JsonValue(static_cast<long long>(gQonSession)));
        const int rc = gRequestCounter;
        // Never reset; wraps rather than overflowing after 2^31 requests.
        gRequestCounter = static_cast<int>(static_cast<unsigned>(gRequestCounter) + 1u);
        request.Set("rc", rc);
    }
    // Set before the routine starts, because the routine clears both fields.
    _time = Time::time;
    _waiting = true;
    // The url is copied into a string because the routine outlives this call and the caller's view
    // may not.
    StartRoutine(SendRequestLocal(std::string(url), std::move(request), std::move(context), std::move(callback), post));
}

// Seconds since the latest Send: sent at 10.0 and asked at 10.5 gives 0.5. Returns 0 when nothing
// is waiting.
float APIManager::WaitTime() const { return _waiting ? Time::time - _time : 0.0f; }

Routine APIManager::SendRequestLocal(std::string url, JsonDict data, QVObject context, ResponseCallback callback,
                                     bool post) {
    APIRequest request{url, data, post};
    if (Globals::Beta)
        Log::Info("APIManagerLocal: " + MaskSecretsInUrl(url) + ", send size=" + std::to_string(CharacterCount(url)));

    // A request sent from an answer callback (inside this pass) is resumed in the next frame's
    // pass: the engine defers end-of-frame waits that begin during the pass.
    co_await EndOfFrame{};

    // Cleared before the callback runs. A callback may send the next request, and clearing
    // afterwards would wipe that request's waiting state.
    _time = 0;
    _waiting = false;
    const std::optional<std::string> text = ProcessLocal(url, data);
    if (Globals::Beta) {
        if (!text || text->empty())
            Log::Info("APIManager: No response" + MaskSecretsInUrl(url));
        else
            Log::Info("APIManager: recv size=" + std::to_string(CharacterCount(*text)) +
                      ", data=" + MaskSecrets(*text));
    }

    // No text and empty text both count as unanswered. The callback then gets a made-up failure
    // answer, which also carries the request that was sent; the normal answer below does not.
    if (!text || text->empty()) {
        JsonDict failure{{"status", "fail"}, {"error", "Unimplemented"}, {"errorLong", url}};
        APIResponse response(failure, std::move(context), callback, std::move(request));
        if (callback) callback(response);
        co_return;
    }

    std::optional<JsonDict> dict = JsonReader::ParseDict(*text);
    if (!dict) Log::Error("APIManager: unreadable answer for " + MaskSecretsInUrl(url));
    // An unreadable answer still reaches the callback, as an empty dictionary, so callers must
    // cope with missing keys.
    APIResponse response(dict ? *dict : JsonDict(), std::move(context), callback);
    // Zero means no session yet, so the first one received stays until it is reset. It is stored
    // before the callback, so a request sent from there already carries it.
    if (gQonSession == 0 && response.Dict.Has("qon")) gQonSession = QVTools::GetDictLong("qon", response.Dict);
    if (callback) callback(response);
}

// --- The service ---------------------------------------------------------------------------

std::optional<std::string> APIManager::ProcessLocal(std::string_view url, const JsonDict& d) {
    TakeNeighbours();
    return ServiceEmulation::Answer(url, d, _state, LocalPlayer::Instance(), _data.get());
}

// --- Trace masking -------------------------------------------------------------------------

const std::vector<std::string_view>& APIManager::SecretKeys() {
    // Keys match as a whole and in any case: "saveKey" is masked through "savekey", but "tokens"
    // is not.
    static const std::vector<std::string_view> keys{"token",    "savekey", "statserial", "serial",
                                                    "uniqueid", "qv",      "qon",        "save"};
    return keys;
}

std::string APIManager::MaskSecrets(std::string_view jsonText) {
    std::optional<JsonValue> parsed = JsonReader::Parse(jsonText);
    // Text that cannot be parsed cannot be searched for keys, so all of it is hidden.
    if (!parsed) return "***";
    MaskValue(*parsed);
    return JsonWriter::Write(*parsed);
}

std::string APIManager::MaskSecretsInUrl(std::string_view url) {
    const std::size_t query = url.find('?');
    if (query == std::string_view::npos) return std::string(url);
    std::string out(url.substr(0, query + 1));
    std::string_view rest = url.substr(query + 1);
    bool first = true;
    // Goes through the query pair by pair and puts each '&' back, even around empty pairs:
    // "a?token=5&x=1" becomes "a?token=***&x=1". A part without '=' is copied unchanged.
    while (true) {
        const std::size_t amp = rest.find('&');
        std::string_view pair = rest.substr(0, amp);
        if (!first) out += '&';
        first = false;
        const std::size_t eq = pair.find('=');
        if (eq != std::string_view::npos && IsSecretKey(pair.substr(0, eq))) {
            out.append(pair.substr(0, eq + 1));
            out += "***";
        } else {
            out.append(pair);
        }
        if (amp == std::string_view::npos) break;
        rest = rest.substr(amp + 1);
    }
    return out;
}
