#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math/Color.h"
#include "platform/ui/HandlerList.h"
#include "platform/ui/TouchReceiver.h"

class Widget;

// A pressable control. Its state shows on the widget of its target object (its own object
// unless tweenTarget says otherwise, or the first widget below): the default colour and normal
// sprite at rest, the pressed colour (and sprite) while held, the disabled colour (and sprite)
// while disabled. The default colour and normal sprite are taken from the widget when the
// button is added; later changes go through SetDefaultColor and SetNormalSprite.
//
// A click on an enabled button runs onClick in order; Button::current names the button while
// they run. A disabled button takes no touches at all.
class Button : public Behaviour, public TouchReceiver {
public:
    static inline Button* current = nullptr;

    HandlerList<> onClick;
    Ref<SceneObject> tweenTarget;
    Color pressedColor{0.72f, 0.72f, 0.72f, 1.0f};
    Color disabledColor{0.5f, 0.5f, 0.5f, 1.0f};
    std::string pressedSprite;   // empty: the normal sprite
    std::string disabledSprite;  // empty: the normal sprite

    bool isEnabled() const;
    // Enables or disables the button; its look changes at once.
    void SetIsEnabled(bool enabled);
    Color defaultColor() const { return _defaultColor; }
    void SetDefaultColor(Color c);
    const std::string& normalSprite() const { return _normalSprite; }
    void SetNormalSprite(std::string name);
    bool isPressed() const { return _pressed; }

    // The widget that shows the state.
    Widget* targetWidget() const;
    // Shows the current state on the target widget now.
    void UpdateLook();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTouchPress(bool pressed) override;
    void OnTouchClick() override;

private:
    Color _defaultColor = Color::white;
    std::string _normalSprite;
    bool _pressed = false;
};
