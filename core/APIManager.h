#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/APIRequest.h"
#include "core/APIResponse.h"
#include "core/QVObject.h"
#include "core/ServiceState.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/json/JsonValue.h"

class GameDataProperties;
class LocalPlayer;

// The one way the game talks to its service: every login, purchase, reward and save copy is a
// request path with a request dictionary, answered by the service emulation inside the process
// (ServiceEmulation) after the end of the frame in which it was sent. Lives on the persistent
// "_GameData_" object beside the catalogue, and holds the service's state (ServiceState), which
// the save document keeps as "LS".
//
// The request counter and the session id belong to the process, not to a gateway object, so a
// gateway made after a scene change goes on counting from where the last one stopped.
class APIManager : public Component {
public:
    using ResponseCallback = APIResponseCallback;

    // The gateway, or none before the menu has made "_GameData_" (and after it is destroyed).
    static APIManager* Instance();

    // Queues a request and returns at once; `callback` (may be empty) gets the answer after the
    // end of this frame, exactly once, never inside this call. `request` is the caller's own
    // dictionary: the gateway writes "rc" (and "qon" while a session id is held) into it.
    void SendRequest(std::string_view url, JsonDict request = JsonDict::Null(), ResponseCallback callback = {},
                     QVObject context = {});
    // The same, marked as a post; the answer does not depend on it.
    void PostRequest(std::string_view url, JsonDict request = JsonDict::Null(), ResponseCallback callback = {},
                     QVObject context = {});

    // Seconds since the last request was sent while an answer is pending, else 0.
    float WaitTime() const;

    // Session id and request counter of the process.
    static void ResetQon();
    static std::int64_t QonSession();
    static int RequestCounter();
    // For tests: counter and session id as at process start.
    static void ResetProcessState();

    // The fixed text mixed into the signatures of server save copies (from the settings file).
    static const std::string& Offset();

    // The service state.
    ServiceState& State() { return _state; }
    const ServiceState& State() const { return _state; }
    int Funds() const { return _state.Funds(); }
    void SetFunds(int funds) { _state.SetFunds(funds); }
    int Fires() const { return _state.Fires(); }
    void SetFires(int fires) { _state.SetFires(fires); }
    int Fuel() const { return _state.Fuel(); }
    void SetFuel(int fuel) { _state.SetFuel(fuel); }
    std::vector<int>& Items() { return _state.Items(); }
    std::vector<LocalVehicle>& Vehicles() { return _state.Vehicles(); }
    bool IsItem(int id) const { return _state.IsItem(id); }
    LocalVehicle* GetLocalVehicle(int id) { return _state.GetLocalVehicle(id); }
    void AddLocalVehicle(int id) { _state.AddLocalVehicle(id); }
    void RemoveLocalVehicle(int id) { _state.RemoveLocalVehicle(id); }
    JsonList SerializeVehicles() const { return _state.SerializeVehicles(); }
    // The save sub-document "LS" and back.
    JsonDict Serialize() const { return _state.Serialize(); }
    void Deserialize(const JsonDict& d) { _state.Deserialize(d); }

    // The service's answer text for a request, or none for a path no rule handles. Applies the
    // request to the service state; never waits.
    std::optional<std::string> ProcessLocal(std::string_view url, const JsonDict& d);

    // Beta traces must not carry credentials. The values of these keys (compared without regard
    // to letter case, at any depth of an answer, and as query parameters of a path) are logged
    // as "***": "token", "savekey", "statserial", "serial", "uniqueid", "qv", "qon", "save".
    static const std::vector<std::string_view>& SecretKeys();
    // JSON text with every secret value replaced; text that is not JSON gives "***".
    static std::string MaskSecrets(std::string_view jsonText);
    // A path whose query parameters named by SecretKeys have their values replaced.
    static std::string MaskSecretsInUrl(std::string_view url);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Send(std::string_view url, JsonDict request, ResponseCallback callback, QVObject context, bool post);
    // One per request: waits for the end of the frame, asks the service, delivers the answer.
    Routine SendRequestLocal(std::string url, JsonDict data, QVObject context, ResponseCallback callback, bool post);
    void TakeNeighbours();

    ServiceState _state;
    float _time = 0;        // game time of the last send
    bool _waiting = false;  // an answer is pending since _time
    LocalPlayer* _local = nullptr;
    Ref<GameDataProperties> _data;
};
