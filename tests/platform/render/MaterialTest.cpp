/*
 * Checks how materials hold, copy and share their properties, and when a renderer makes a private
 * copy of one. The copy tests start from one richly filled material, so that a property lost on
 * the way shows up. Object identity is compared through pointers and instance IDs, content through
 * SameContentAs; a copy has to differ in the first and agree in the second.
 */
#include <gtest/gtest.h>

#include "platform/render/Texture2D.h"
#include "tests/platform/render/RenderTestSupport.h"

class MaterialTest : public RenderTest {};

namespace {
// Gives the properties values that a new material would not have by itself, including the draw
// state outside the property tables, so a copy that skips one of them cannot pass by luck.
std::shared_ptr<Material> Rich() {
    auto m = Material::Create("Custom/Car");
    m->name = "Paint";
    m->SetColor(Color(0.1f, 0.2f, 0.3f, 0.4f));
    m->SetColor("_ReflectColor", Color::cyan);
    m->SetFloat("_DirtAmount", 0.75f);
    m->SetVector("_Wind", Vector4(1, 2, 3, 4));
    m->SetMainTexture(Texture2D::Create(2, 2));
    m->SetTexture("_BumpMap", Texture2D::Create(4, 4));
    m->EnableKeyword("_EMISSION");
    m->cullBackFaces = false;
    m->renderQueue = 3000;
    return m;
}
}  // namespace

TEST_F(MaterialTest, CopyKeepsEveryPropertyAndIsANewObject) {
    const auto original = Rich();
    const auto copy = original->Copy();
    ASSERT_NE(copy, original);
    EXPECT_NE(copy->GetInstanceID(), original->GetInstanceID());
    EXPECT_TRUE(copy->SameContentAs(*original));
    EXPECT_EQ(copy->name, "Paint");
    EXPECT_EQ(copy->shader(), "Custom/Car");
    EXPECT_EQ(copy->GetFloat("_DirtAmount"), 0.75f);
    EXPECT_TRUE(Color::Equals(copy->color(), Color(0.1f, 0.2f, 0.3f, 0.4f)));
    EXPECT_EQ(copy->GetColor("_ReflectColor"), Color::cyan);
    EXPECT_EQ(copy->GetVector("_Wind"), Vector4(1, 2, 3, 4));
    EXPECT_EQ(copy->mainTexture(), original->mainTexture()) << "textures are shared, not copied";
    EXPECT_EQ(copy->GetTexture("_BumpMap"), original->GetTexture("_BumpMap"));
    EXPECT_TRUE(copy->IsKeywordEnabled("_EMISSION"));
    EXPECT_FALSE(copy->cullBackFaces);
    EXPECT_EQ(copy->renderQueue, 3000);

    // Independent afterwards, both ways.
    copy->SetFloat("_DirtAmount", 0);
    // One side is changed at a time: the copy's float and texture must leave the original alone,
    // and the original's colour must leave the copy alone.
    copy->SetMainTexture(nullptr);
    original->SetColor(Color::red);
    EXPECT_EQ(original->GetFloat("_DirtAmount"), 0.75f);
    EXPECT_NE(original->mainTexture(), nullptr);
    EXPECT_TRUE(Color::Equals(copy->color(), Color(0.1f, 0.2f, 0.3f, 0.4f)));
    EXPECT_FALSE(copy->SameContentAs(*original));
}

TEST_F(MaterialTest, CopyOntoAnExistingMaterialReplacesItsProperties) {
    // The day/night swap: the target takes the shader and all properties of the source.
    auto target = Material::Create("Standard");
    target->SetFloat("_OnlyInTarget", 1);
    target->SetColor(Color::white);
    const auto source = Rich();
    target->SetShader(source->shader());
    // This replaces rather than merges: a float that just the target had is gone afterwards. The
    // names still differ while SameContentAs holds, so the name is not part of the compared
    // content.
    target->CopyPropertiesFrom(*source);
    EXPECT_TRUE(target->SameContentAs(*source));
    EXPECT_FALSE(target->HasFloat("_OnlyInTarget"));
    EXPECT_NE(target->name, source->name) << "the name stays";
}

TEST_F(MaterialTest, MissingPropertiesReadAsDefaults) {
    const auto m = Material::Create();
    EXPECT_EQ(m->shader(), "Standard");
    EXPECT_EQ(m->GetFloat("_Nope"), 0.0f);
    // A missing colour reads as transparent black through GetColor, yet color() falls back to
    // white. Reading does not store that white, as HasProperty shows.
    EXPECT_EQ(m->GetColor("_Nope"), Color(0, 0, 0, 0));
    EXPECT_EQ(m->GetTexture("_Nope"), nullptr);
    EXPECT_EQ(m->color(), Color::white) << "the main colour defaults to white";
    EXPECT_FALSE(m->HasProperty("_Color"));
    m->SetInt("_Mode", 2);
    EXPECT_EQ(m->GetInt("_Mode"), 2);
    EXPECT_TRUE(m->HasProperty("_Mode"));
    m->EnableKeyword("A");
    m->DisableKeyword("A");
    EXPECT_FALSE(m->IsKeywordEnabled("A"));
    EXPECT_TRUE(Material::Create("Unlit/Texture")->IsUnlit());
    EXPECT_FALSE(m->IsUnlit());
}

TEST_F(MaterialTest, RendererOwnMaterialIsCopiedOnceSharedStaysShared) {
    const auto shared = Unlit(Color::green);
    auto* a = MakeShape("a", Mesh::CreateBox(), shared);
    auto* b = MakeShape("b", Mesh::CreateBox(), shared);
    // The first call to material() makes the copy and installs it in the renderer, which is why
    // sharedMaterial() returns the copy from then on. Renderer b keeps the shared one, so a's
    // recolouring does not reach it.
    const auto own = a->material();
    EXPECT_NE(own, shared);
    EXPECT_TRUE(own->SameContentAs(*shared));
    EXPECT_EQ(a->material(), own) << "copied once";
    EXPECT_EQ(a->sharedMaterial(), own);
    EXPECT_EQ(b->sharedMaterial(), shared);
    own->SetColor(Color::red);
    EXPECT_EQ(shared->color(), Color::green);

    // Putting a material in as the renderer's own does not copy it.
    const auto sign = Unlit(Color::white);
    b->SetMaterial(sign);
    EXPECT_EQ(b->material(), sign);

    // The shared list: replace one slot and hand the list back.
    auto list = b->sharedMaterials();
    list.push_back(shared);
    // Setting the list makes its entries shared again, even sign, which was b's own until now. The
    // next materials() call therefore has to copy both slots.
    b->SetSharedMaterials(list);
    ASSERT_EQ(b->sharedMaterials().size(), 2u);
    const auto all = b->materials();
    EXPECT_NE(all[0], sign);
    EXPECT_NE(all[1], shared);
}
