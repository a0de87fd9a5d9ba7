/*
 * Draws widgets in software and checks single pixels. UIRenderer::DrawScreen paints into the
 * fixture's image, while the last test goes through RenderSystem and a camera with its own target.
 * Coordinates have y pointing up and positions are centres, so each expected pixel follows from a
 * widget's position and size. The font path and the sprite atlas are shared by all tests, so
 * TearDown resets both.
 */
#include <string>

#include "UITestSupport.h"
#include "platform/engine/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/TextureWidget.h"
#include "platform/ui/UIEvents.h"
#include "platform/ui/UIRenderer.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/Unifont.h"
#include "platform/ui/Utf8.h"
#include "platform/ui/WidgetCollider.h"

namespace {

// Gives each test a black 640 by 360 image. Tests that draw again fill it with black first, so
// pixels left from an earlier drawing cannot satisfy a check.
class DrawTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        image = Image(640, 360, Color32(0, 0, 0, 255));
    }
    void TearDown() override {
        // One test points the font at a missing file and another registers a picture; without
        // these resets both would carry over into later tests.
        Unifont::SetPath("");
        SpriteAtlas::Clear();
        UITest::TearDown();
    }
    Color32 At(int x, int y) const { return image.GetPixel(x, y); }
    Image image;
};

TEST_F(DrawTest, SpritesAreFlatRectanglesInDepthOrderCutByPanels) {
    auto* red = MakeSprite("", 100, 100, 40, 20);  // no name: nothing drawn
    red->spriteName = "RedBox";
    red->color = Color::red;
    red->depth = 2;
    auto* blue = MakeSprite("BlueBox", 110, 100, 40, 20);
    blue->color = Color::blue;
    blue->depth = 1;  // drawn first, under the red one although it comes later
    UIRenderer::DrawScreen(image);
    // (Placeholders carry their names across the middle: the checks keep to the bottom rows.)
    EXPECT_EQ(At(85, 91), Color32(255, 0, 0, 255));
    // Blue covers x 90 to 130 and red 80 to 120, so x = 125 shows blue alone.
    EXPECT_EQ(At(125, 91), Color32(0, 0, 255, 255));
    EXPECT_EQ(At(80, 91), Color32(255, 0, 0, 255));  // the left edge is at x = 80
    EXPECT_EQ(At(79, 91), Color32(0, 0, 0, 255));
    EXPECT_EQ(At(80, 90), Color32(255, 0, 0, 255));  // the bottom edge at y = 90
    EXPECT_EQ(At(80, 89), Color32(0, 0, 0, 255));
    bool named = false;  // the name shows in a lighter ink
    // Searches the middle row for any pixel that is not plain red, as the exact place of the
    // letters does not matter. Without a font file the next line accepts their absence.
    for (int x = 80; x < 120; ++x) named = named || At(x, 100) != Color32(255, 0, 0, 255);
    EXPECT_TRUE(named || !Unifont::Available());

    // A clipping panel cuts its widgets; its alpha fades them.
    image.Fill(Color32(0, 0, 0, 255));
    SceneObject* view = SceneObject::Create("view");
    view->transform().SetPosition({300, 100, 0});
    auto* panel = view->AddComponent<Panel>();
    panel->clipping = Panel::Clipping::Clip;
    // The panel shows x 290 to 310 of a sprite that reaches from 250 to 350, so x = 311 must stay
    // black. Half alpha over black turns white into 255 / 2, rounded to 128.
    panel->clipSize = {20, 20};
    panel->SetAlpha(0.5f);
    auto* white = MakeSprite("WhiteBox", 0, 0, 100, 100, &view->transform());
    white->color = Color::white;
    UIRenderer::DrawScreen(image);
    EXPECT_EQ(At(300, 100), Color32(128, 128, 128, 255));
    EXPECT_EQ(At(311, 100), Color32(0, 0, 0, 255));
    // A half-filled sprite shows its left half.
    image.Fill(Color32(0, 0, 0, 255));
    view->SetActive(false);
    // Blue also covers x = 105, so it has to be off for that point to show the empty half of red.
    blue->SetEnabled(false);
    red->fillAmount = 0.5f;
    red->spriteName = "";
    UIRenderer::DrawScreen(image);
    EXPECT_EQ(At(85, 91), Color32(0, 0, 0, 255));
    red->spriteName = "RedBox";
    UIRenderer::DrawScreen(image);
    // Half of 40 pixels is drawn, from x 80 to 100: 95 lies inside and 105 outside.
    EXPECT_EQ(At(95, 91), Color32(255, 0, 0, 255));
    EXPECT_EQ(At(105, 91), Color32(0, 0, 0, 255));
}

TEST_F(DrawTest, TurnedWidgetsAndPicturesDrawAsTheyAreTurned) {
    auto pic = Texture2D::Create(2, 1);
    // Two pixels in two colours make left and right tell apart, so a turned or mirrored picture
    // cannot pass.
    pic->SetPixel32(0, 0, Color32(255, 0, 0, 255));
    pic->SetPixel32(1, 0, Color32(0, 255, 0, 255));
    pic->Apply();
    auto* tex = SceneObject::Create("tile")->AddComponent<TextureWidget>();
    tex->mainTexture = pic;
    tex->width = 40;
    tex->height = 10;
    // The widget covers x 180 to 220 and y 195 to 205, and each pixel of the picture becomes 20
    // wide.
    tex->transform().SetPosition({200, 200, 0});
    UIRenderer::DrawScreen(image);
    EXPECT_EQ(At(185, 200), Color32(255, 0, 0, 255));
    EXPECT_EQ(At(215, 200), Color32(0, 255, 0, 255));
    // A quarter turn counter-clockwise: the left half now lies below.
    image.Fill(Color32(0, 0, 0, 255));
    tex->transform().SetLocalEulerAngles({0, 0, 90});
    UIRenderer::DrawScreen(image);
    EXPECT_EQ(At(200, 185), Color32(255, 0, 0, 255));
    EXPECT_EQ(At(200, 215), Color32(0, 255, 0, 255));
    // Green before the turn. The widget is now only 10 wide, from x 195 to 205, so this point is
    // bare.
    EXPECT_EQ(At(215, 200), Color32(0, 0, 0, 255));

    // A sprite whose picture is in the atlas shows it, tinted.
    SpriteAtlas::Register("Fire_1_ico", pic);
    image.Fill(Color32(0, 0, 0, 255));
    // Only the icon is left to draw. It spans x 90 to 110 with the colours meeting at 100, and a
    // white tint leaves them unchanged.
    tex->SetEnabled(false);
    auto* icon = MakeSprite("Fire_1_ico", 100, 100, 20, 20);
    icon->color = Color(1, 1, 1, 1);
    UIRenderer::DrawScreen(image);
    EXPECT_EQ(At(95, 100), Color32(255, 0, 0, 255));
    EXPECT_EQ(At(105, 100), Color32(0, 255, 0, 255));
}

TEST_F(DrawTest, LabelsDrawUnifontGlyphsInTheirColours) {
    if (!Unifont::Available()) GTEST_SKIP() << "no Unifont file";
    auto* label = SceneObject::Create("Funds")->AddComponent<Label>();
    // With this pivot the position is the lower left corner of the text, so the first cell starts
    // exactly at (10, 10).
    label->pivot = Pivot::BottomLeft;
    label->SetOverflow(Label::Overflow::ResizeFreely);
    // The tag in brackets colours the text up to [-], so the first character is green and the A
    // keeps the label's white.
    label->SetText("[00FF00]火[-]A");
    label->transform().SetPosition({10, 10, 0});
    UIRenderer::DrawScreen(image);
    // Every pixel of the two cells is the glyph's, in the run's colour.
    const std::u32string text = U"火A";
    int x0 = 10;
    int mismatches = 0, lit = 0;
    for (char32_t cp : text) {
        const Unifont::Glyph* g = Unifont::Find(cp);
        ASSERT_NE(g, nullptr);
        const Color32 ink = cp == U'火' ? Color32(0, 255, 0, 255) : Color32(255, 255, 255, 255);
        for (int gy = 0; gy < 16; ++gy)
            for (int gx = 0; gx < g->width; ++gx) {
                const Color32 want = g->Pixel(gx, gy) ? ink : Color32(0, 0, 0, 255);
                if (g->Pixel(gx, gy)) ++lit;
                // Glyph rows count from the top and image rows from the bottom: row 0 is at y = 25
                // and row 15 at y = 10. Unlit pixels are compared as well, so stray ink fails too.
                if (At(x0 + gx, 10 + 15 - gy) != want) ++mismatches;
            }
        x0 += g->width;
    }
    EXPECT_EQ(mismatches, 0);
    // Guards against an empty pass: blank glyphs on a blank image would give no mismatches either.
    EXPECT_GT(lit, 20);
}

TEST_F(DrawTest, WithoutTheFontTextIsBoxesAndOneWarning) {
    // Capturing starts before the path changes, so the warning is caught whenever the font is
    // first looked for.
    LogCapture cap;
    Unifont::SetPath("/nonexistent/unifont.hex");
    auto* a = SceneObject::Create("a")->AddComponent<Label>();
    a->SetOverflow(Label::Overflow::ResizeFreely);
    a->SetText("熄灭!");
    auto* b = SceneObject::Create("b")->AddComponent<Label>();
    b->SetText("Main Street");
    a->transform().SetPosition({100, 100, 0});
    UIRenderer::DrawScreen(image);
    // Two labels and two drawings need the missing font, yet it may be reported only once.
    UIRenderer::DrawScreen(image);
    EXPECT_EQ(a->width, 16 + 16 + 8);  // widths still follow narrow and wide characters
    int warnings = 0;
    for (const auto& line : cap.Lines())
        if (line.text.find("Unifont:") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(cap.Contains("Unifont: no font file at /nonexistent/unifont.hex"));
    int lit = 0;
    for (int y = 90; y < 110; ++y)
        for (int x = 75; x < 125; ++x)
            if (At(x, y) == Color32(255, 255, 255, 255)) ++lit;
    // The window encloses the first label at (100, 100). Enough white there shows that boxes stand
    // in for the characters.
    EXPECT_GT(lit, 30);
}

TEST_F(DrawTest, WidgetsGoOverTheCameraPictureAndIntoOffscreenTargets) {
    SceneObject* camObject = SceneObject::Create("Main Camera");
    camObject->tag = "MainCamera";
    auto* cam = camObject->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0, 0, 0, 1);
    // Covers x 580 to 620 and y 320 to 360. The check at (585, 325) is near a corner, away from
    // the name written across the middle.
    auto* hud = MakeSprite("FuelBtn", 600, 340, 40, 40);
    hud->color = Color::yellow;

    // A sign's label, seen only by its own camera.
    SceneObject* signRoot = SceneObject::Create("TextRoot");
    // Far outside the 640 by 360 screen, so the sign has no place in the screen's picture.
    signRoot->transform().SetPosition({5000, 5000, 0});
    auto* root = signRoot->AddComponent<UIRoot>();
    root->onScreen = false;
    SceneObject* textCamObject = SceneObject::Create("TextCamera");
    auto* textCam = textCamObject->AddComponent<Camera>();
    textCam->targetTexture = RenderTexture::Create(256, 64);
    textCam->clearFlags = CameraClearFlags::SolidColor;
    textCam->backgroundColor = Color(0, 0, 1, 1);
    // Ties the sign's widgets to this camera. The camera object itself is never moved to (5000,
    // 5000), yet the sign must fill its 256 by 64 target.
    root->camera = textCam;
    auto* sign = MakeSprite("SignFace", 0, 0, 256, 64, &signRoot->transform());
    sign->color = Color::red;
    // With a collider the sign could be hit, so the empty raycast at its own position below shows
    // that a root kept off the screen takes no touches.
    sign->sceneObject().AddComponent<WidgetCollider>();

    RenderSystem::RenderScreen();
    const Image& screen = RenderSystem::screenImage();
    ASSERT_EQ(screen.width(), 640);
    EXPECT_EQ(screen.GetPixel(585, 325), Color32::FromColor(Color::yellow));
    EXPECT_EQ(screen.GetPixel(300, 100), Color32(0, 0, 0, 255));
    // Rendered by an explicit call. The background is blue, so red in the middle can only come
    // from the sign.
    textCam->Render();
    EXPECT_EQ(textCam->targetTexture->image().GetPixel(128, 32), Color32(255, 0, 0, 255));
    // The sign is not on screen, and takes no touches there.
    EXPECT_EQ(UIEvents::Raycast({5000, 5000}), nullptr);
}

}  // namespace
