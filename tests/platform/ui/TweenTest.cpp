#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "UITestSupport.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Panel.h"
#include "platform/ui/TweenAlpha.h"
#include "platform/ui/TweenColor.h"
#include "platform/ui/TweenPosition.h"
#include "platform/ui/TweenRotation.h"
#include "platform/ui/TweenScale.h"
#include "platform/ui/TweenTransform.h"
#include "platform/ui/TweenVolume.h"

namespace {

class TweenTest : public UITest {
protected:
    // A one-second move from x = 0 to x = 100 on game time, not yet playing.
    static TweenPosition* MakeMove() {
        auto* t = SceneObject::Create("mover")->AddComponent<TweenPosition>();
        t->from = {0, 0, 0};
        t->to = {100, 0, 0};
        t->duration = 1;
        t->ignoreTimeScale = false;
        t->SetEnabled(false);
        return t;
    }
    static float X(const Tweener* t) { return t->transform().localPosition().x; }
    // Runs frames until the tween stops (at most n); answers how many ran.
    static int RunToEnd(const Tweener* t, int n = 200) {
        int i = 0;
        while (t->enabled() && i < n) {
            Frames(1);
            ++i;
        }
        return i;
    }
};

TEST_F(TweenTest, PlaysForwardsThenBackwardsFromTheMiddle) {
    TweenPosition* t = MakeMove();
    int finished = 0;
    t->onFinished.Add([&] { ++finished; });
    t->PlayForward();
    EXPECT_EQ(X(t), 0.0f);  // applied at once
    Frames(30);
    EXPECT_NEAR(X(t), 50.0f, 0.01f);
    EXPECT_NEAR(t->tweenFactor(), 0.5f, 1e-4f);

    t->PlayReverse();  // from where it is, not from the end
    EXPECT_NEAR(X(t), 50.0f, 0.01f);
    EXPECT_EQ(t->direction(), -1.0f);
    Frames(15);
    EXPECT_NEAR(X(t), 25.0f, 0.01f);
    EXPECT_EQ(finished, 0);
    EXPECT_LE(RunToEnd(t), 17);
    EXPECT_EQ(X(t), 0.0f);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(t->enabled());
    Frames(10);
    EXPECT_EQ(finished, 1);

    // Forwards again from the start, all the way.
    t->PlayForward();
    EXPECT_LE(RunToEnd(t), 61);
    EXPECT_EQ(X(t), 100.0f);
    EXPECT_EQ(finished, 2);
}

TEST_F(TweenTest, CompletionHandlersRunOnceAndInOrder) {
    TweenPosition* t = MakeMove();
    t->duration = 0.1f;
    std::vector<std::string> log;
    Tweener* seen = nullptr;
    t->onFinished.Add([&] {
        log.push_back("a");
        seen = Tweener::current;
    });
    auto b = t->onFinished.Add([&] { log.push_back("b"); });
    t->onFinished.AddOnce([&] { log.push_back("once"); });
    t->onFinished.Add([&] { log.push_back("c"); });
    EXPECT_TRUE(t->onFinished.HasAny());
    t->PlayForward();
    RunToEnd(t);
    Frames(20);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "once", "c"}));
    EXPECT_EQ(seen, t);
    EXPECT_EQ(Tweener::current, nullptr);

    // The next completion runs the kept handlers only; removed ones are gone.
    log.clear();
    t->onFinished.Remove(b);
    t->PlayReverse();
    RunToEnd(t);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
    t->onFinished.Clear();
    EXPECT_FALSE(t->onFinished.HasAny());
}

TEST_F(TweenTest, UnscaledTweensRunWhileGameTimeStandsStill) {
    auto* cover = MakeSprite("cover", 320, 180, 640, 360);
    auto* real = cover->sceneObject().AddComponent<TweenAlpha>();
    real->from = 0;
    real->to = 1;
    real->ignoreTimeScale = true;
    auto* game = MakeSprite("hud", 0, 0, 10, 10)->sceneObject().AddComponent<TweenScale>();
    game->from = Vector3::one;
    game->to = Vector3(2, 2, 2);
    game->ignoreTimeScale = false;
    Time::timeScale = 0;
    real->PlayForward();
    game->PlayForward();
    Frames(30);
    EXPECT_NEAR(cover->color.a, 0.5f, 1e-3f);
    EXPECT_EQ(game->transform().localScale(), Vector3::one);
    EXPECT_EQ(game->tweenFactor(), 0.0f);
    Time::timeScale = 1;
    Frames(30);
    EXPECT_NEAR(game->tweenFactor(), 0.5f, 1e-3f);
}

TEST_F(TweenTest, StylesLoopAndPingPong) {
    struct Case {
        Tweener::Style style;
        int frames;
        float factor;
        float direction;
    };
    const Case cases[] = {
        {Tweener::Style::Loop, 75, 0.25f, 1},       // 1.25 s: a second lap
        {Tweener::Style::PingPong, 75, 0.75f, -1},  // turned at the end, on its way back
        {Tweener::Style::PingPong, 135, 0.25f, 1},  // turned at both ends
    };
    for (const Case& c : cases) {
        Engine::Reset();
        TweenPosition* t = MakeMove();
        t->style = c.style;
        int finished = 0;
        t->onFinished.Add([&] { ++finished; });
        t->PlayForward();
        Frames(c.frames);
        EXPECT_NEAR(t->tweenFactor(), c.factor, 1e-3f) << c.frames;
        EXPECT_EQ(t->direction(), c.direction) << c.frames;
        EXPECT_TRUE(t->enabled());
        EXPECT_EQ(finished, 0);
    }
}

TEST_F(TweenTest, ResetDelayAndShaping) {
    TweenPosition* t = MakeMove();
    t->delay = 0.25f;
    t->PlayForward();
    Frames(14);
    EXPECT_EQ(X(t), 0.0f);  // still waiting
    Frames(31);
    EXPECT_NEAR(X(t), 50.0f, 2.0f);
    t->ResetToBeginning();
    EXPECT_EQ(X(t), 0.0f);
    EXPECT_EQ(t->tweenFactor(), 0.0f);
    t->PlayReverse();
    t->ResetToBeginning();  // backwards, the beginning is the end
    EXPECT_EQ(X(t), 100.0f);

    t->method = Tweener::Method::EaseIn;
    t->Sample(0.5f, false);
    EXPECT_NEAR(X(t), 100 * (1 - std::sin(Mathf::PI / 4)), 1e-3f);
    t->method = Tweener::Method::Linear;
    t->curve = [](float f) { return f * f; };
    t->Sample(0.5f, false);
    EXPECT_NEAR(X(t), 25.0f, 1e-3f);
}

TEST_F(TweenTest, StartersTweenEachKindToItsTarget) {
    struct Case {
        std::string what;
        std::function<Tweener*(SceneObject&)> begin;
        std::function<bool(SceneObject&)> atTarget;
    };
    std::vector<Case> cases = {
        {"alpha", [](SceneObject& o) { return TweenAlpha::Begin(o, 0.5f, 0.25f); },
         [](SceneObject& o) { return o.GetComponent<Sprite>()->color.a == 0.25f; }},
        {"colour", [](SceneObject& o) { return TweenColor::Begin(o, 0.5f, Color::red); },
         [](SceneObject& o) { return o.GetComponent<Sprite>()->color == Color::red; }},
        {"scale",
         [](SceneObject& o) {
             return TweenScale::Begin(o, 0.5f, {0.1f, 0.1f, 0.1f});
         },
         [](SceneObject& o) {
             return Vector3::Equals(o.transform().localScale(), {0.1f, 0.1f, 0.1f});
         }},
        {"position",
         [](SceneObject& o) {
             return TweenPosition::Begin(o, 0.5f, {5, 6, 0});
         },
         [](SceneObject& o) {
             return Vector3::Equals(o.transform().localPosition(), {5, 6, 0});
         }},
        {"rotation",
         [](SceneObject& o) {
             return TweenRotation::Begin(o, 0.5f, {0, 0, 90});
         },
         [](SceneObject& o) {
             return Quaternion::Equals(o.transform().localRotation(), Quaternion::Euler(0, 0, 90), 1e-4f);
         }},
        {"volume", [](SceneObject& o) { return TweenVolume::Begin(o, 0.5f, 0.2f); },
         [](SceneObject& o) { return std::abs(o.GetComponent<AudioSource>()->volume - 0.2f) < 1e-6f; }},
        {"transform",
         [](SceneObject& o) {
             auto* end = SceneObject::Create("end");
             end->transform().SetPosition({10, 20, 30});
             end->transform().SetRotation(Quaternion::Euler(0, 90, 0));
             return TweenTransform::Begin(o, 0.5f, nullptr, &end->transform());
         },
         [](SceneObject& o) {
             return Vector3::Equals(o.transform().position(), {10, 20, 30}, 1e-3f) &&
                    Quaternion::Equals(o.transform().rotation(), Quaternion::Euler(0, 90, 0), 1e-4f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::Reset();
        Sprite* s = MakeSprite("target", 1, 2, 10, 10);
        s->sceneObject().AddComponent<AudioSource>()->playOnAwake = false;
        int finished = 0;
        Tweener* t = c.begin(s->sceneObject());
        t->onFinished.Add([&] { ++finished; });
        EXPECT_FALSE(c.atTarget(s->sceneObject()));
        Frames(15);
        EXPECT_FALSE(c.atTarget(s->sceneObject()));
        RunToEnd(t);
        EXPECT_TRUE(c.atTarget(s->sceneObject()));
        EXPECT_EQ(finished, 1);
        // Starting again clears the old handlers and starts from the value there is now.
        t = c.begin(s->sceneObject());
        EXPECT_FALSE(t->onFinished.HasAny());
        RunToEnd(t);
        EXPECT_TRUE(c.atTarget(s->sceneObject()));
        EXPECT_EQ(finished, 1);
    }
}

TEST_F(TweenTest, AlphaTweenFadesAPanelWithoutWidgetAndJumpsWithoutDuration) {
    auto* o = SceneObject::Create("dialog");
    auto* panel = o->AddComponent<Panel>();
    auto* t = TweenAlpha::Begin(*o, 0, 0.3f);
    EXPECT_FALSE(t->enabled());
    EXPECT_FLOAT_EQ(panel->alpha(), 0.3f);
    t->from = 0;
    t->to = 1;
    t->SetStartToCurrentValue();
    EXPECT_FLOAT_EQ(t->from, 0.3f);
    t->value();
    t->SetValue(0.9f);
    EXPECT_FLOAT_EQ(panel->alpha(), 0.9f);
}

}  // namespace
