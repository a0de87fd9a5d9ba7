#pragma once
#include <cstdint>
#include <memory>

// Shared liveness flag of one engine object. Refs keep it alive after the object is gone, so
// they can tell that it is gone.
struct ObjectLife {
    bool alive = true;
};

// Base of scene objects and components: identity and liveness. Objects are not copyable; the
// engine owns them and destroys them (see SceneObject::Destroy).
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::int64_t GetInstanceID() const { return _instanceId; }
    bool IsAlive() const { return _life->alive; }
    const std::shared_ptr<const ObjectLife>& Life() const { return _lifeView; }

protected:
    friend class EngineCore;  // marks objects destroyed in the middle of a walk dead at once
    void MarkDead() { _life->alive = false; }

private:
    std::shared_ptr<ObjectLife> _life;
    std::shared_ptr<const ObjectLife> _lifeView;
    std::int64_t _instanceId;
};
