/*
 * Places text signs from JSON records, runs frames, and checks the fields, materials and pixels
 * that result. A test builds a sign on a box mesh with a shared base material, hands it a record
 * through DeSerializeCustom, and lets Frames run so that a manager can render it. The record's
 * fields and scale take effect at once, while the face appears only after a frame, so pixel checks
 * follow a call to Frames. Faces are judged by one corner pixel for the background and a count of
 * bright pixels for the letters.
 */
#include <memory>
#include <string>
#include <vector>

#include "WorldTestSupport.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonWriter.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"
#include "world/VXText.h"
#include "world/VXTextManager.h"

namespace {

// The parse result is dereferenced at once, so the text passed in must be valid JSON.
JsonValue Json(const char* text) { return *JsonReader::Parse(text); }

struct Face {
    int lit = 0;  // pixels brighter than the background by far: the letters
    // The start values lie beyond either end of the image, so the first lit pixel sets both. With
    // no lit pixel they stay as they are and mean nothing; check lit first.
    int minX = 1 << 20, maxX = -1;
    Color32 corner;
};

Face Read(const Texture& tex) {
    Face f;
    const Image& img = tex.image();
    f.corner = img.GetPixel(0, 0);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.GetPixel(x, y).r > 200 && img.GetPixel(x, y).g > 200) {
                // Red and green must both exceed 200, so white counts while the pure red, green
                // and blue backgrounds used below do not.
                ++f.lit;
                f.minX = std::min(f.minX, x);
                f.maxX = std::max(f.maxX, x);
            }
    return f;
}

}  // namespace

class VXTextTest : public WorldTest {
protected:
    // Built anew for each test, since googletest makes a fresh fixture every time. One test can
    // therefore put a texture on it without touching the others.
    std::shared_ptr<Material> base = [] {
        auto m = Material::Create("Unlit/Texture");
        m->name = "SignFace";
        return m;
    }();

    VXText* MakeSign(const std::string& name, Vector3 scale = {2, 1, 0.5f}) {
        SceneObject* o = SceneObject::Create(name);
        // Inactive until the mesh, renderer and BaseMaterial are in place, so the sign first
        // becomes active complete.
        o->SetActive(false);
        o->transform().SetLocalScale(scale);
        o->AddComponent<MeshFilter>()->sharedMesh = Mesh::CreateBox({4, 1, 0.1f});
        o->AddComponent<MeshRenderer>()->SetSharedMaterial(base);
        auto* sign = o->AddComponent<VXText>();
        sign->BaseMaterial = base;
        o->SetActive(true);
        return sign;
    }
};

TEST_F(VXTextTest, SignsWaitingTogetherRenderOneAFrame) {
    VXTextManager* manager = VXTextManager::Create();
    std::vector<VXText*> signs;
    for (const char* name : {"A", "B", "C"}) {
        signs.push_back(MakeSign(name));
        signs.back()->DeSerializeCustom(Json(R"(["Main Street", 24, [0, 0.3, 0, 1], 1])"));
    }
    for (int frame = 1; frame <= 3; ++frame) {
        Frames(1);
        EXPECT_EQ(manager->Rendered(), frame);
        EXPECT_FALSE(manager->IsBusy()) << "the render ends with its frame";
        // After frame 1 only sign 0 is done, after frame 2 signs 0 and 1: signs render in the
        // order their records came, and i >= frame picks those still waiting.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(signs[i]->PendingRender(), i >= frame) << "frame " << frame;
    }
    Frames(2);
    EXPECT_EQ(manager->Rendered(), 3) << "once per placement, not every frame";
    // Each face in its own texture on its own material copy, on the sign's renderer.
    for (VXText* s : signs) {
        ASSERT_TRUE(s->Mat());
        EXPECT_NE(s->Mat(), base);
        EXPECT_EQ(s->GetComponent<MeshRenderer>()->sharedMaterial(), s->Mat());
        for (VXText* other : signs) {
            if (other == s) continue;
            EXPECT_NE(s->Mat()->mainTexture(), other->Mat()->mainTexture());
        }
    }
    EXPECT_FALSE(base->mainTexture()) << "the template's material is left alone";
}

TEST_F(VXTextTest, TheFaceShowsTheTextOnTheBackgroundAndTheScaleGrows) {
    VXTextManager::Create();
    VXText* sign = MakeSign("Sign", {2, 1, 0.5f});
    sign->DeSerializeCustom(Json(R"(["Harbour Road", 32, [0, 0, 0, 1], 2])"));
    EXPECT_EQ(sign->transform().localScale(), Vector3(4, 2, 1)) << "the template's scale doubled";
    EXPECT_EQ(sign->Text, "Harbour Road");
    EXPECT_EQ(sign->FontSize, 32);
    Frames(1);
    ASSERT_TRUE(sign->Mat() && sign->Mat()->mainTexture());
    const Texture& tex = *sign->Mat()->mainTexture();
    EXPECT_EQ(tex.width(), 256);
    EXPECT_EQ(tex.height(), 64);
    const Face face = Read(tex);
    EXPECT_EQ(face.corner, Color32(0, 0, 0, 255)) << "an opaque black face";
    EXPECT_GT(face.lit, 100) << "white letters";
    // Twelve characters of Unifont's 8-pixel cells at 32 pixels a line: 16 pixels each, centred.
    EXPECT_NEAR((face.minX + face.maxX) / 2.0, 128, 8);
    // The text should cover 12 * 16 = 192 pixels, from about 32 to 224 of 256. The bound of 150
    // leaves room for the blank margins inside the first and last character cells.
    EXPECT_GT(face.maxX - face.minX, 150);

    // A number where the text should be gives an empty face; the scale is set from the
    // template's own, never compounded.
    sign->DeSerializeCustom(Json(R"([42, 24, [0.2, 0.2, 0.2, 1], 1])"));
    EXPECT_EQ(sign->Text, "");
    EXPECT_EQ(sign->transform().localScale(), Vector3(2, 1, 0.5f));
    Frames(1);
    EXPECT_EQ(Read(*sign->Mat()->mainTexture()).lit, 0);
    // tex still refers to the first render's texture, so equal addresses show that the second
    // record was drawn into the same object.
    EXPECT_EQ(sign->Mat()->mainTexture().get(), &tex) << "a sign reuses the texture it made";
}

TEST_F(VXTextTest, ASignPlacedAgainRendersIntoItsOwnTextureAndSharesNone) {
    // The template's material carries a texture of its own: the signs must not draw into it.
    auto shared = Texture2D::Create(256, 64);
    // A colour that neither sign uses, so any drawing into this texture would show when the pixel
    // is read back.
    shared->stagedImage().Fill(Color32(1, 2, 3, 255));
    shared->Apply();
    base->SetMainTexture(shared);
    VXTextManager::Create();
    VXText* a = MakeSign("A");
    VXText* b = MakeSign("B");
    a->DeSerializeCustom(Json(R"(["North", 24, [0, 0, 1, 1], 1])"));
    b->DeSerializeCustom(Json(R"(["South", 24, [1, 0, 0, 1], 1])"));
    // Two signs wait and one renders per frame, so both faces need two frames.
    Frames(2);
    ASSERT_TRUE(a->Mat() && b->Mat());
    const std::shared_ptr<Texture> ta = a->Mat()->mainTexture();
    EXPECT_NE(ta, shared);
    EXPECT_NE(b->Mat()->mainTexture(), shared);
    EXPECT_NE(ta, b->Mat()->mainTexture());
    EXPECT_EQ(shared->image().GetPixel(5, 5), Color32(1, 2, 3, 255));
    EXPECT_EQ(Read(*ta).corner, Color32(0, 0, 255, 255));
    EXPECT_EQ(Read(*b->Mat()->mainTexture()).corner, Color32(255, 0, 0, 255));

    // Back to the pool and placed again elsewhere: same material, same texture, new face.
    a->Show(false);
    // Material and texture are held from before the second placement, to compare with what the
    // sign uses afterwards.
    const std::shared_ptr<Material> mat = a->Mat();
    a->DeSerializeCustom(Json(R"(["West", 24, [0, 1, 0, 1], 1])"));
    a->Show(true);
    Frames(1);
    EXPECT_EQ(a->Mat(), mat);
    EXPECT_EQ(a->Mat()->mainTexture(), ta);
    EXPECT_EQ(Read(*ta).corner, Color32(0, 255, 0, 255));
}

TEST_F(VXTextTest, WithoutAManagerOrABaseMaterialTheSignWaits) {
    VXText* sign = MakeSign("Sign");
    sign->DeSerializeCustom(Json(R"(["Later", 24, [0, 0, 0, 1], 1])"));
    Frames(3);
    EXPECT_TRUE(sign->PendingRender());
    EXPECT_FALSE(sign->Mat());
    VXText* bare = MakeSign("Bare");
    // Cleared before the record arrives, so this sign asks for a render with no material to copy.
    bare->BaseMaterial = nullptr;
    bare->DeSerializeCustom(Json(R"(["Never", 24, [0, 0, 0, 1], 1])"));
    VXTextManager* manager = VXTextManager::Create();
    Frames(3);
    // The request outlived three frames without a manager and is served by one created later.
    EXPECT_FALSE(sign->PendingRender());
    EXPECT_TRUE(sign->Mat());
    EXPECT_TRUE(bare->PendingRender());
    // Three frames ran, yet only one render counts: the sign without a base material stays pending
    // and adds nothing.
    EXPECT_EQ(manager->Rendered(), 1);
}

TEST_F(VXTextTest, CustomDataReadsWhatItCanAndWritesBackTheSameForm) {
    struct Case {
        const char* custom;
        std::string text;
        int size;
        Color back;
        float scale;
        bool warned;
        bool renders;
    };
    // Put on each sign before its record is read, so a case that expects it back shows that the
    // colour was left alone.
    const Color keep(0.1f, 0.2f, 0.3f, 0.4f);
    // An unreadable entry costs only its own field: "big" leaves the size at 24 while the text and
    // colour are still taken. One bad channel, such as 1e300, which no float can hold, rejects the
    // whole colour. A list of three entries or an object changes no field, yet still warns and
    // asks for a render; null does neither.
    const Case cases[] = {
        {R"(["Elm", 20, [1, 0.5, 0, 1], 1.5])", "Elm", 20, Color(1, 0.5f, 0, 1), 1.5f, false, true},
        // Texts, nulls and booleans convert; an integer of the record converts exactly.
        {R"(["Elm", "18", ["1", null, true, false], "2"])", "Elm", 18, Color(1, 0, 1, 0), 2, false, true},
        {R"(["Elm", 20.5, [0, 0, 0, 1], 1])", "Elm", 20, Color(0, 0, 0, 1), 1, false, true},  // a half to even
        {R"(["Elm", "big", [0, 0, 0, 1], 1])", "Elm", 24, Color(0, 0, 0, 1), 1, true, true},
        {R"(["Elm", 20, "red", 1])", "Elm", 20, keep, 1, true, true},
        {R"(["Elm", 20, [0, 0, 0], 1])", "Elm", 20, keep, 1, true, true},
        {R"(["Elm", 20, [0, 0, 0, 1], [2]])", "Elm", 20, Color(0, 0, 0, 1), 1, true, true},
        {R"(["Elm", 20, [0, 0, 0, 1e300], 1])", "Elm", 20, keep, 1, true, true},
        {R"(["Elm", 20, [0, 0, 0, 1]])", "VXText", 24, keep, 1, true, true},
        {R"({"text": "Elm"})", "VXText", 24, keep, 1, true, true},
        {"null", "VXText", 24, keep, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.custom);
        Engine::Reset();
        VXText* sign = MakeSign("Sign", Vector3::one);
        sign->BackColor = keep;
        LogCapture log;
        sign->DeSerializeCustom(Json(c.custom));
        EXPECT_EQ(sign->Text, c.text);
        EXPECT_EQ(sign->FontSize, c.size);
        EXPECT_EQ(sign->BackColor, c.back);
        EXPECT_EQ(sign->Scale, c.scale);
        // Compared in both directions, so a warning on a good record fails as well.
        EXPECT_EQ(log.Contains("does not read"), c.warned);
        EXPECT_EQ(sign->PendingRender(), c.renders);
    }
    VXText* sign = MakeSign("Sign");
    sign->DeSerializeCustom(Json(R"(["Station", 28, [0.25, 0.5, 0.75, 1], 3])"));
    // The size is written as an integer, while colour channels and scale keep a decimal point, so
    // 3 comes back as 3.0. The fractions are exact in binary and gain no stray digits.
    EXPECT_EQ(JsonWriter::Write(sign->SerializeCustom()), R"(["Station",28,[0.25,0.5,0.75,1.0],3.0])");
}
