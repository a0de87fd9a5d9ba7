// The helpers of QVTools that reach into physics, rendering and audio.
#include "core/LocalPlayer.h"
#include "core/QVTools.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Material.h"

// The box starts with zero size at the object's own position, so the result contains that point
// even when there are no enabled box colliders.
Bounds QVTools::CalculateBounds(const SceneObject& go) {
    Bounds bounds(go.transform().position(), Vector3::zero);
    for (BoxCollider* box : go.GetComponentsInChildren<BoxCollider>())
        if (box->enabled()) bounds.Encapsulate(box->bounds());  // a disabled one has no bounds
    return bounds;
}

// The shader is set first so that the properties are copied onto the shader they belong to.
void QVTools::CopyMaterial(Material& destination, const Material& source) {
    destination.SetShader(source.shader());
    destination.CopyPropertiesFrom(source);
}

void QVTools::IgnoreCollision(SceneObject& go, Collider& col, bool ignore, bool recursive) {
    if (Collider* own = go.GetComponent<Collider>(); own && own->enabled()) Physics::IgnoreCollision(*own, col, ignore);
    if (!recursive) return;
    // The children are visited even when this object has no enabled collider, because that test
    // guards just the call above.
    for (Transform* child : go.transform().children()) IgnoreCollision(child->sceneObject(), col, ignore, true);
}

void QVTools::PlayOneShot(AudioSource& audio, const std::shared_ptr<AudioClip>& clip) {
    // Read at each call, so a changed setting counts from the next sound.
    audio.volume = LocalPlayer::Instance().SoundFxVolume;
    audio.PlayOneShot(clip);
}
