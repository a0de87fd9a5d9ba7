#pragma once
#include "platform/engine/Ref.h"
#include "platform/engine/Component.h"
#include "platform/math/Vector3.h"

class Camera;
class Transform;

// A rear-view mirror of the truck: the object with the mirror's glass renderer, whose up axis is
// the glass's normal, and a camera among its children that renders into the glass's texture.
// The camera is kept disabled and rendered on demand: every UpdateRate frames while the mirror
// is on screen and faces the viewer. Mirrors switched off in the settings deactivate themselves
// the first frame they are seen.
class VehicleMirror : public Behaviour {
public:
    int UpdateRate = 1;       // frames between two renders
    int CameraStartSeed = 1;  // the first render waits for a frame number that is a multiple of this

    void Start() override;
    void Update() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;

    // The frame's work with the frame number, the main camera's forward direction and the
    // mirror setting given: the engine's Update passes the real ones. True when it rendered.
    bool Step(int frame, const Vector3& viewForward, bool mirrorsOn);

    bool Visible() const { return _visible; }
    int NextFrame() const { return _nextFrame; }
    int Renders() const { return _renders; }

private:
    int Rate() const { return UpdateRate > 1 ? UpdateRate : 1; }  // a rate below 1 renders every frame

    bool _initialized = false;
    int _nextFrame = 0;
    bool _visible = false;
    Ref<Camera> _camera;
    Ref<Transform> _transf;
    int _renders = 0;
};
