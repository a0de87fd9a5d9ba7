#pragma once
#include "platform/ui/Tweener.h"

// Fades the audio source on its object between two volumes (the menu music, for instance).
class TweenVolume : public Tweener {
public:
    float from = 1;
    float to = 1;

    float value() const;
    void SetValue(float volume);
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }

    static TweenVolume* Begin(SceneObject& object, float duration, float volume);

protected:
    void OnUpdate(float factor, bool isFinished) override;
};
