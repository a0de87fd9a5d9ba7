#include <string>
#include <vector>

#include "UITestSupport.h"
#include "platform/render/Camera.h"
#include "platform/ui/Anchor.h"
#include "platform/ui/FloatingText.h"
#include "platform/ui/FollowTarget.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/TextureWidget.h"

namespace {

class LayoutTest : public UITest {};

TEST_F(LayoutTest, WidgetRectFollowsPivotParentsAndScale) {
    SceneObject* parent = SceneObject::Create("parent");
    parent->transform().SetPosition({100, 50, 0});
    parent->transform().SetLocalScale({2, 2, 1});
    auto* tile = SceneObject::Create("tile", &parent->transform())->AddComponent<TextureWidget>();
    tile->pivot = Pivot::BottomLeft;
    tile->width = 30;
    tile->height = 20;
    tile->transform().SetLocalPosition({10, 0, 0});
    EXPECT_EQ(tile->localRect(), Rect(0, 0, 30, 20));
    EXPECT_EQ(tile->worldRect(), Rect(120, 50, 60, 40));
    auto c = tile->localCorners();
    EXPECT_EQ(c[1], Vector3(0, 20, 0));  // upper-left
    tile->pivot = Pivot::TopRight;
    EXPECT_EQ(tile->localRect(), Rect(-30, -20, 30, 20));
    // A turn of the parent turns the rect (positive is counter-clockwise).
    parent->transform().SetLocalScale(Vector3::one);
    parent->transform().SetLocalEulerAngles({0, 0, 90});
    Vector3 p = tile->transform().position();
    EXPECT_NEAR(p.x, 100, 1e-3f);
    EXPECT_NEAR(p.y, 60, 1e-3f);
}

TEST_F(LayoutTest, AnchorsSizeAndPlaceAgainstTheScreenAndOtherRects) {
    // A banner along the top of the screen, 50 high.
    auto* banner = MakeSprite("BannerArea", 0, 0, 10, 10);
    banner->leftAnchor.SetToScreen(0, 0);
    banner->rightAnchor.SetToScreen(1, 0);
    banner->topAnchor.SetToScreen(1, 0);
    banner->bottomAnchor.SetToScreen(1, -50);
    banner->UpdateAnchors();
    EXPECT_EQ(banner->worldRect(), Rect(0, 310, 640, 50));
    // The rest of the screen below it, anchored to the banner and the screen, under a parent.
    SceneObject* holder = SceneObject::Create("holder");
    holder->transform().SetPosition({20, 10, 0});
    auto* base = MakeSprite("UIBase", 0, 0, 10, 10, &holder->transform());
    base->pivot = Pivot::TopLeft;
    base->SetAnchor(nullptr, 0, 0, 0, 0);
    base->topAnchor.Set(&banner->transform(), 0, 0);
    base->UpdateAnchors();
    EXPECT_EQ(base->worldRect(), Rect(0, 0, 640, 310));
    EXPECT_EQ(base->transform().localPosition(), Vector3(-20, 300, 0));
    // They follow a new screen size every frame.
    Screen::SetResolution(800, 400);
    Frames(1);
    EXPECT_EQ(banner->worldRect(), Rect(0, 350, 800, 50));
    EXPECT_EQ(base->worldRect(), Rect(0, 0, 800, 350));
    // A panel's clip region takes the anchored rect.
    auto* panel = SceneObject::Create("grid holder")->AddComponent<Panel>();
    panel->clipping = Panel::Clipping::Clip;
    panel->SetAnchor(&base->transform(), 10, 10, -10, -10);
    panel->UpdateAnchors();
    EXPECT_EQ(panel->worldRect(), Rect(10, 10, 780, 330));
}

TEST_F(LayoutTest, AnchorComponentPinsToASide) {
    struct Case {
        Anchor::Side side;
        Vector3 at;
    };
    const Case cases[] = {
        {Anchor::Side::BottomLeft, {10, 5, 0}},
        {Anchor::Side::TopRight, {650, 365, 0}},
        {Anchor::Side::Center, {330, 185, 0}},
        {Anchor::Side::Bottom, {330, 5, 0}},
    };
    for (const Case& c : cases) {
        auto* a = SceneObject::Create("a")->AddComponent<Anchor>();
        a->side = c.side;
        a->pixelOffset = {10, 5};
        a->Apply();
        EXPECT_EQ(a->transform().position(), c.at);
    }
    // Inside a container, with an offset in fractions of its size.
    auto* box = MakeSprite("box", 100, 100, 100, 50);
    auto* a = SceneObject::Create("pin")->AddComponent<Anchor>();
    a->container = &box->transform();
    a->side = Anchor::Side::Left;
    a->relativeOffset = {0.5f, 0};
    Frames(1);
    EXPECT_EQ(a->transform().position(), Vector3(100, 100, 0));
}

TEST_F(LayoutTest, PanelTellsWhatIsInView) {
    auto* panel = SceneObject::Create("MinimapPanel")->AddComponent<Panel>();
    panel->transform().SetPosition({100, 100, 0});
    panel->clipping = Panel::Clipping::Clip;
    panel->clipSize = {100, 100};  // 50..150 both ways
    struct Case {
        Vector3 at;
        bool inView;
    };
    const Case cases[] = {{{100, 100, 0}, true},
                          {{175, 100, 0}, true},
                          {{185, 100, 0}, false},
                          {{100, 25, 0}, true},
                          {{100, 10, 0}, false}};
    auto* tile = MakeSprite("tile", 0, 0, 60, 60, &panel->transform());
    tile->SetEnabled(false);  // only its place counts
    for (const Case& c : cases) {
        tile->transform().SetPosition(c.at);
        EXPECT_EQ(panel->IsVisible(*tile), c.inView) << c.at.x << "," << c.at.y;
    }
    EXPECT_TRUE(panel->IsVisible(Vector3(60, 140, 0)));
    EXPECT_FALSE(panel->IsVisible(Vector3(40, 140, 0)));
    // Without clipping the view is the screen.
    panel->clipping = Panel::Clipping::None;
    tile->transform().SetPosition({600, 300, 0});
    EXPECT_TRUE(panel->IsVisible(*tile));
    tile->transform().SetPosition({700, 300, 0});
    EXPECT_FALSE(panel->IsVisible(*tile));
    EXPECT_EQ(panel->localCorners()[2], Vector3(540, 260, 0));  // the screen's upper-right
}

TEST_F(LayoutTest, AlphaFadesEverythingBelow) {
    SceneObject* dialog = SceneObject::Create("dialog");
    auto* panel = dialog->AddComponent<Panel>();
    auto* back = MakeSprite("back", 0, 0, 10, 10, &dialog->transform());
    auto* label = SceneObject::Create("text", &back->transform())->AddComponent<Label>();
    panel->SetAlpha(0.5f);
    back->SetAlpha(0.5f);
    label->color.a = 0.8f;
    EXPECT_FLOAT_EQ(label->FinalAlpha(), 0.2f);
    EXPECT_TRUE(label->isVisible());
    panel->SetAlpha(0);
    EXPECT_FALSE(label->isVisible());
}

TEST_F(LayoutTest, FollowTargetKeepsOverAWorldObject) {
    SceneObject* camObject = SceneObject::Create("Main Camera");
    camObject->tag = "MainCamera";
    auto* cam = camObject->AddComponent<Camera>();
    SceneObject* flame = SceneObject::Create("flame");
    auto* marker = MakeSprite("HealthTarget", 0, 0, 20, 20);
    Sprite* bar = MakeSprite("bar", 0, 10, 20, 4, &marker->transform());
    auto* follow = marker->sceneObject().AddComponent<FollowTarget>();
    follow->target = &flame->transform();
    flame->transform().SetPosition({0, 0, 10});  // straight ahead: the screen's centre
    Frames(1);
    Vector3 screen = cam->WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(marker->transform().position().x, screen.x, 1e-3f);
    EXPECT_NEAR(marker->transform().position().y, screen.y, 1e-3f);
    EXPECT_NEAR(screen.x, 320, 1e-3f);
    EXPECT_TRUE(follow->isInFront());
    flame->transform().SetPosition({0, 0, -10});  // behind: hidden
    Frames(1);
    EXPECT_FALSE(follow->isInFront());
    EXPECT_FALSE(marker->enabled());
    EXPECT_FALSE(bar->sceneObject().activeSelf());
    flame->transform().SetPosition({0, 0, 10});
    Frames(1);
    EXPECT_TRUE(marker->enabled());
    EXPECT_TRUE(bar->sceneObject().activeSelf());
}

TEST_F(LayoutTest, FloatingTextAddsUpNumbersAndFadesAway) {
    auto* text = SceneObject::Create("HealthText")->AddComponent<FloatingText>();
    text->Add(-3.0f, Color::blue, 0.25f);
    Frames(6);  // 0.1 s later: same sign, added up
    text->Add(-2.4f, Color::blue, 0.25f);
    text->Add(+4.0f, Color::red, 0.25f);  // other sign: an entry of its own
    auto labels = text->labels();
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0]->text(), "-5");
    EXPECT_EQ(labels[1]->text(), "+4");
    text->Add("熄灭!", Color(0, 0.67f, 0), 1.0f);
    Frames(24);  // 0.4 s: the numbers are fading and rising
    labels = text->labels();
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_LT(labels[0]->color.a, 1.0f);
    EXPECT_GT(labels[0]->transform().localPosition().y, 0.0f);
    EXPECT_EQ(labels[2]->color.a, 1.0f);
    Frames(30);
    labels = text->labels();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->text(), "熄灭!");
    Frames(60);
    EXPECT_TRUE(text->labels().empty());
    EXPECT_EQ(text->transform().childCount(), 0);
}

}  // namespace
