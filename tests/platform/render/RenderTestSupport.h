#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screen.h"
#include "tests/TempFolder.h"

// Every test starts from an empty engine (default render settings, a 640 x 360 screen) and
// leaves one behind.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }

    // An object with a mesh and one material.
    static MeshRenderer* MakeShape(const std::string& name, std::shared_ptr<Mesh> mesh,
                                   std::shared_ptr<Material> material, Vector3 position = Vector3::zero) {
        SceneObject* o = SceneObject::Create(name);
        o->transform().SetPosition(position);
        o->AddComponent<MeshFilter>()->sharedMesh = std::move(mesh);
        auto* r = o->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(std::move(material));
        return r;
    }
    static std::shared_ptr<Material> Unlit(Color c) {
        auto m = Material::Create("Unlit/Color");
        m->SetColor(c);
        return m;
    }
    static std::shared_ptr<Material> Lit(Color c) {
        auto m = Material::Create("Standard");
        m->SetColor(c);
        return m;
    }
    // A camera high above the origin looking straight down: image up is world +Z, image right
    // world +X; 10 pixels per unit on a 100 x 100 target.
    static Camera* TopDownCamera(int size = 100, float height = 10.0f) {
        SceneObject* o = SceneObject::Create("TopCamera");
        o->transform().SetPosition({0, height, 0});
        o->transform().SetRotation(Quaternion::Euler(90, 0, 0));
        auto* cam = o->AddComponent<Camera>();
        cam->orthographic = true;
        cam->orthographicSize = size / 20.0f;
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = Color::black;
        cam->nearClipPlane = 0.1f;
        cam->farClipPlane = 100.0f;
        cam->targetTexture = RenderTexture::Create(size, size);
        cam->SetEnabled(false);  // renders on demand
        return cam;
    }
};

inline bool Near(Color32 a, Color32 b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}

inline std::string Str(Color32 c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}
