#pragma once
#include <vector>

#include "core/QVTools.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class SceneObject;

// The scene's weather effects and the router of effect-zone entries: Effects[0] carries the snow
// particle system, Effects[1] the rain one. The climate installs itself as the callback on its
// first frame; without a callback a zone entry just shows or hides the effect it names.
class VXEffectManager : public Behaviour {
public:
    std::vector<Ref<SceneObject>> Effects;

    // The manager made last; reads none once it is gone.
    static VXEffectManager* Instance() { return _instance.get(); }

    void SetCallback(QVTools::CallbackArg callback) { _callback = std::move(callback); }
    // A zone was entered: the callback hears [effectNumber, active]; without one, the effect
    // object with that index (when there is one) is made active or inactive.
    void ActivateEffect(int effectNumber, bool active);

    void Awake() override { _instance = this; }

private:
    QVTools::CallbackArg _callback;
    static inline Ref<VXEffectManager> _instance;
};
