/*
 * Drives buttons, toggles, sliders and listeners with scripted touches and checks what they report
 * and show. UIScript and InputFeed queue input, Frames runs a given number of frames and Play runs
 * the rest, so a handler's effect is checked only after one of these. Values set from code act at
 * once and need no frame. Button::current, Toggle::current and ProgressBar::current name the
 * sender while its handlers run, so they are read inside the handlers.
 */
#include <string>
#include <vector>

#include "UITestSupport.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventListener.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIEvents.h"
#include "platform/ui/WidgetCollider.h"

namespace {

// Builds small controls from sprites. Positions are centres: a button at (100, 100) covers x 60 to
// 140 and y 80 to 120.
class ControlsTest : public UITest {
protected:
    // The sprite is white before the Button is added, and the tests compare with that white once
    // the button is released or enabled again.
    static Button* MakeButton(const std::string& name, float x, float y, Transform* parent = nullptr) {
        Sprite* s = MakeSprite(name, x, y, 80, 40, parent);
        s->color = Color::white;
        return s->sceneObject().AddComponent<Button>();
    }
    // Group 0 stands for no group; toggles sharing another number exclude each other.
    static Toggle* MakeToggle(const std::string& name, float x, int group) {
        auto* t = MakeSprite(name, x, 50, 40, 40)->sceneObject().AddComponent<Toggle>();
        t->group = group;
        return t;
    }
};

TEST_F(ControlsTest, TapClicksTheButtonAndNamesIt) {
    Button* ok = MakeButton("ok", 100, 100);
    std::vector<std::string> clicks;
    // Button::current is read during the click because it is null again once the handlers have
    // returned.
    ok->onClick.Add([&] { clicks.push_back(Button::current ? Button::current->name() : "none"); });
    ASSERT_TRUE(UIScript::Tap(ok->sceneObject()));
    // One frame delivers the press but not the release, so the pressed state can be seen before
    // Play finishes the tap.
    Frames(1);
    EXPECT_TRUE(ok->isPressed());
    EXPECT_EQ(ok->targetWidget()->color, ok->pressedColor);
    Play();
    EXPECT_EQ(clicks, (std::vector<std::string>{"ok"}));
    EXPECT_EQ(Button::current, nullptr);
    EXPECT_EQ(ok->targetWidget()->color, Color::white);
    EXPECT_EQ(UIEvents::lastHit(), &ok->sceneObject());

    // The click list can be emptied and refilled.
    ok->onClick.Clear();
    ok->onClick.Add([&] { clicks.push_back("again"); });
    UIScript::Tap(ok->sceneObject());
    Play();
    EXPECT_EQ(clicks, (std::vector<std::string>{"ok", "again"}));
}

TEST_F(ControlsTest, DisabledButtonDoesNothingAndShowsItAtOnce) {
    Button* buy = MakeButton("buy", 100, 100);
    int clicks = 0;
    buy->onClick.Add([&] { ++clicks; });
    buy->SetIsEnabled(false);
    EXPECT_FALSE(buy->isEnabled());
    EXPECT_EQ(buy->targetWidget()->color, buy->disabledColor);  // no frame needed
    UIScript::Tap(buy->sceneObject());
    Play();
    // Click goes to the object without a touch, and a disabled button must ignore this way in too.
    UIScript::Click(buy->sceneObject());
    EXPECT_EQ(clicks, 0);
    // A disabled button is passed over by the hit test, so the tap counts as having hit nothing.
    EXPECT_EQ(UIEvents::lastHit(), nullptr);

    buy->SetIsEnabled(true);
    EXPECT_EQ(buy->targetWidget()->color, Color::white);
    buy->SetDefaultColor(Color::green);
    EXPECT_EQ(buy->targetWidget()->color, Color::green);
    buy->disabledSprite = "Locked";
    // While the button is enabled the normal sprite shows at once; "Locked" waits until it is
    // disabled.
    buy->SetNormalSprite("Gear_Knob");
    EXPECT_EQ(buy->GetComponent<Sprite>()->spriteName, "Gear_Knob");
    buy->SetIsEnabled(false);
    EXPECT_EQ(buy->GetComponent<Sprite>()->spriteName, "Locked");
    buy->SetIsEnabled(true);
    UIScript::Tap(buy->sceneObject());
    Play();
    // Exactly one: the taps made while disabled were dropped, not saved up for later.
    EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, TheTopmostVisibleObjectTakesTheTouch) {
    Button* under = MakeButton("under", 100, 100);
    int underClicks = 0;
    under->onClick.Add([&] { ++underClicks; });
    // A cover over the button: while visible it takes the touch (without reacting to it).
    Sprite* cover = MakeSprite("cover", 320, 180, 640, 360);
    // The cover spans the whole 640 by 360 screen, so only depth and visibility decide between it
    // and the button.
    cover->depth = 10;
    cover->sceneObject().AddComponent<WidgetCollider>();
    UIScript::TapAt({100, 100});
    Play();
    EXPECT_EQ(underClicks, 0);
    EXPECT_EQ(UIEvents::lastHit(), &cover->sceneObject());
    // Faded out, it lets touches through.
    cover->SetAlpha(0);
    UIScript::TapAt({100, 100});
    Play();
    EXPECT_EQ(underClicks, 1);
    // A higher depth wins over the order in the hierarchy.
    cover->SetAlpha(1);
    // The cover was created after the button but now lies below it in depth, so the button gets
    // the touch.
    cover->depth = -1;
    UIScript::TapAt({100, 100});
    Play();
    EXPECT_EQ(underClicks, 2);
    // Nothing there: nothing hit.
    UIScript::TapAt({600, 10});
    Play();
    // This tap is far from the button, but the cover still lies there and is hit. Only after it is
    // made inactive does the same point hit nothing.
    EXPECT_EQ(UIEvents::lastHit(), &cover->sceneObject());
    cover->sceneObject().SetActive(false);
    UIScript::TapAt({600, 10});
    Play();
    EXPECT_EQ(UIEvents::lastHit(), nullptr);
}

TEST_F(ControlsTest, ClippingPanelHidesWhatLiesOutsideFromTouches) {
    SceneObject* view = SceneObject::Create("view");
    view->transform().SetPosition({100, 100, 0});
    auto* panel = view->AddComponent<Panel>();
    // The panel is centred at (100, 100) and 100 wide, so it shows x 50 to 150. The first button
    // lies within that; the second is centred at x 300.
    panel->clipping = Panel::Clipping::Clip;
    panel->clipSize = {100, 100};
    Button* inside = MakeButton("inside", 0, 0, &view->transform());
    Button* outside = MakeButton("outside", 200, 0, &view->transform());
    int clicks = 0;
    inside->onClick.Add([&] { ++clicks; });
    // Adds 10 so the total tells the buttons apart: 1 means only the inner one was clicked, 11
    // would mean both.
    outside->onClick.Add([&] { clicks += 10; });
    UIScript::Tap(inside->sceneObject());
    Play();
    UIScript::Tap(outside->sceneObject());
    Play();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(panel->IsVisible(*inside->GetComponent<Widget>()));
    EXPECT_FALSE(panel->IsVisible(*outside->GetComponent<Widget>()));
}

TEST_F(ControlsTest, ListenersReportPressDragAndRelease) {
    Sprite* knob = MakeSprite("knob", 100, 100, 60, 60);
    EventListener* l = EventListener::Get(knob->sceneObject());
    std::vector<std::string> log;
    Vector2 dragged;
    l->onPress.Add([&](SceneObject& o, bool down) { log.push_back(o.name + (down ? " down" : " up")); });
    l->onDragStart.Add([&](SceneObject&) { log.push_back("start"); });
    l->onDrag.Add([&](SceneObject&, Vector2 d) {
        // The sum of the steps has to equal the whole movement, including the part made before the
        // drag was recognised.
        dragged += d;
        log.push_back("drag");
    });
    l->onDragEnd.Add([&](SceneObject&) { log.push_back("end"); });
    l->onClick.Add([&](SceneObject&) { log.push_back("click"); });

    UIScript::Drag(knob->sceneObject(), {40, -20}, 4);
    // The drag moves (10, -5) per step. The first frame presses at (100, 100) and the next two
    // move on to (110, 95) and (120, 90).
    Frames(3);
    // The touch point is followed even off the object.
    EXPECT_EQ(UIEvents::lastHitPoint(), Vector3(120, 90, 0));
    EXPECT_EQ(UIEvents::PressedObject(0), &knob->sceneObject());
    Play();
    EXPECT_EQ(dragged, Vector2(40, -20));  // nothing lost to the drag threshold
    // The first 10-pixel step passes the 5-pixel threshold: every step is a drag.
    EXPECT_EQ(log, (std::vector<std::string>{"knob down", "start", "drag", "drag", "drag", "drag", "end", "knob up"}));
    EXPECT_EQ(UIEvents::lastTouchPosition(), Vector2(140, 80));

    // A short wobble is still a click.
    log.clear();
    // Three pixels stay below the threshold, so no drag is reported and the release counts as a
    // click.
    UIScript::Drag(knob->sceneObject(), {3, 0}, 1);
    Play();
    EXPECT_EQ(log, (std::vector<std::string>{"knob down", "knob up", "click"}));
    // Released elsewhere: no click.
    log.clear();
    InputFeed::TouchBegin(1, {100, 100});
    InputFeed::TouchMove(1, {300, 300}, 1);
    // The release at (300, 300) is far outside the knob, which covers 70 to 130. The knob still
    // gets the "up", since it took the press, but no click.
    InputFeed::TouchEnd(1, 2);
    Play();
    EXPECT_EQ(log.back(), "knob up");
    EXPECT_EQ(std::count(log.begin(), log.end(), "click"), 0);
}

TEST_F(ControlsTest, ToggleGroupsKeepOneOn) {
    std::vector<Toggle*> group = {MakeToggle("auto", 50, 1), MakeToggle("semi", 150, 1), MakeToggle("manual", 250, 1)};
    Toggle* lone = MakeToggle("traffic", 400, 0);
    std::vector<std::string> reports;
    for (Toggle* t : group)
        t->onChange.Add([&](Toggle& who) {
            reports.push_back(who.name() + (who.value() ? " on" : " off"));
            EXPECT_EQ(Toggle::current, &who);
        });
    group[0]->SetValue(true);  // from code: reported too
    EXPECT_EQ(reports, (std::vector<std::string>{"auto on"}));
    reports.clear();
    UIScript::Tap(group[2]->sceneObject());
    Play();
    // The order matters: the toggle that gives way reports before the one that takes over.
    EXPECT_EQ(reports, (std::vector<std::string>{"auto off", "manual on"}));
    EXPECT_EQ(Toggle::GetActiveToggle(1), group[2]);
    // The one that is on stays on: a click and code alike.
    reports.clear();
    UIScript::Tap(group[2]->sceneObject());
    Play();
    // Refused without a report, because this is the only toggle of its group that is on.
    group[2]->SetValue(false);
    EXPECT_TRUE(group[2]->value());
    EXPECT_TRUE(reports.empty());
    // Unless the group may have none.
    for (Toggle* t : group) t->optionCanBeNone = true;
    group[2]->SetValue(false);
    EXPECT_EQ(Toggle::GetActiveToggle(1), nullptr);
    // Quiet changes, and a toggle outside any group simply flips.
    reports.clear();
    // The second argument turns reporting off; the value changes all the same.
    group[1]->SetValue(true, false);
    EXPECT_TRUE(reports.empty());
    UIScript::Tap(lone->sceneObject());
    Play();
    EXPECT_TRUE(lone->value());
    UIScript::Tap(lone->sceneObject());
    Play();
    EXPECT_FALSE(lone->value());
}

TEST_F(ControlsTest, ToggleShowsItsStateOnItsCheckmark) {
    Toggle* t = MakeToggle("shadows", 50, 0);
    Sprite* mark = MakeSprite("check", 0, 0, 20, 20, &t->transform());
    // The mark's alpha follows the value at once, 1 for on and 0 for off, without a frame in
    // between.
    t->activeSprite = mark;
    t->SetValue(true);
    EXPECT_EQ(mark->color.a, 1.0f);
    t->SetValue(false);
    EXPECT_EQ(mark->color.a, 0.0f);
}

TEST_F(ControlsTest, SliderReportsNameTheSliderForTouchAndCode) {
    Sprite* bar = MakeSprite("Tank", 320, 100, 200, 20);  // spans x 220..420
    Sprite* fill = MakeSprite("fill", 0, 0, 200, 20, &bar->transform());
    auto* slider = bar->sceneObject().AddComponent<Slider>();
    slider->foreground = fill;
    SceneObject* thumb = SceneObject::Create("thumb", &bar->transform());
    slider->thumb = thumb;
    // Set quietly. The bar starts at x 220 and is 200 wide, so 0.6 puts the thumb at 220 + 120 =
    // 340.
    slider->SetValue(0.6f, false);
    EXPECT_EQ(thumb->transform().position(), Vector3(340, 100, 0));
    std::vector<std::pair<std::string, float>> reports;
    slider->onChange.Add([&](ProgressBar& who) {
        reports.emplace_back(who.name(), who.value());
        EXPECT_EQ(ProgressBar::current, &who);
        EXPECT_NE(dynamic_cast<Slider*>(&who), nullptr);
    });
    EXPECT_EQ(slider->PointOf(0.6f), Vector2(340, 100));
    // (270 - 220) / 200 = 0.25. Only x counts: the y of 0 lies below the bar.
    EXPECT_NEAR(slider->ValueAt({270, 0}), 0.25f, 1e-5f);

    UIScript::MoveSlider(*slider, 1.0f, 4);
    Play();
    EXPECT_NEAR(slider->value(), 1.0f, 1e-5f);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().first, "Tank");
    EXPECT_NEAR(reports.back().second, 1.0f, 1e-5f);
    // The fill is cut by its draw region, whose z must be exactly the slider's value.
    EXPECT_EQ(fill->drawRegion.z, slider->value());
    EXPECT_NEAR(thumb->transform().position().x, 420.0f, 1e-3f);

    // A value set by code reports too, and a handler may move the slider back.
    reports.clear();
    // Joins the recording handler. Setting 0.5 records 0.5, then this one sets 0.6, which records
    // 0.6 in a nested round and stops there because 0.6 is not below 0.6.
    slider->onChange.Add([&](ProgressBar& who) {
        if (who.value() < 0.6f) who.SetValue(0.6f);
    });
    slider->SetValue(0.5f);
    EXPECT_NEAR(slider->value(), 0.6f, 1e-6f);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_FLOAT_EQ(reports[0].second, 0.5f);
    EXPECT_FLOAT_EQ(reports[1].second, 0.6f);
    reports.clear();
    slider->SetValue(0.6f);  // no change, no report
    EXPECT_TRUE(reports.empty());
    // Steps snap the value.
    slider->numberOfSteps = 5;
    // Five steps mean the stops 0, 0.25, 0.5, 0.75 and 1, so 0.8 snaps to 0.75. That is above 0.6,
    // so the handler leaves it alone.
    slider->SetValue(0.8f);
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
}

}  // namespace
