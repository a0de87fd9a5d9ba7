#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

// Position, rotation and scale of a scene object, relative to its parent. World values are
// derived from the chain of parents when first asked for and kept until a local value of the
// object or of one of its parents changes (or it is moved to another parent), so reading the
// world pose of an object that did not move costs a load. A kept value is bit for bit the one
// the chain gives.
class Transform final : public Component {
public:
    using Children = std::vector<Transform*, ObjectMemory::Allocator<Transform*>>;

    Transform() : Component(false) {}

    // Local pose.
    Vector3 localPosition() const { return _localPosition; }
    void SetLocalPosition(const Vector3& p);
    Quaternion localRotation() const { return _localRotation; }
    void SetLocalRotation(const Quaternion& q);
    Vector3 localScale() const { return _localScale; }
    void SetLocalScale(const Vector3& s);
    Vector3 localEulerAngles() const { return _localRotation.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }

    // World pose.
    Vector3 position() const {
        return (_kept & kPosition) ? _worldPosition : KeepPosition();
    }
    void SetPosition(const Vector3& p);
    Quaternion rotation() const {
        return (_kept & kRotation) ? _worldRotation : KeepRotation();
    }
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    Vector3 lossyScale() const {
        return (_kept & kScale) ? _lossyScale : KeepScale();
    }

    // Raised when the world pose of this object may have changed since it was last read: a local
    // value of it or of a parent was set, or it moved to another parent. Systems that mirror
    // poses (physics) read the pose with the version and later compare versions, not poses.
    std::uint32_t poseVersion() const { return _poseVersion; }

    Vector3 forward() const { return rotation() * Vector3::forward; }
    Vector3 right() const { return rotation() * Vector3::right; }
    Vector3 up() const { return rotation() * Vector3::up; }
    void SetForward(const Vector3& f) { SetRotation(Quaternion::LookRotation(f)); }

    Matrix4x4 localToWorldMatrix() const {
        return (_kept & kMatrix) ? _localToWorld : KeepMatrix();
    }
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformVector(const Vector3& v) const;

    void Translate(const Vector3& delta, bool inWorldSpace = false);
    void Rotate(const Vector3& eulerDegrees, bool inWorldSpace = false);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& target, const Vector3& worldUp = Vector3::up);

    // Hierarchy.
    Transform* parent() const { return _parent; }
    // Keeps the world pose unless worldPositionStays is false.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();
    int childCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    const Children& children() const { return _children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& other) const;
    // A child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    void DetachChildren();

private:
    friend class SceneObject;
    friend class EngineCore;
    void DetachFromParent();

    // The world values kept, one bit each. Whenever an object keeps none, none of its children
    // keeps any either, so a change stops walking down the tree at an object that keeps none.
    enum : std::uint8_t { kPosition = 1, kRotation = 2, kScale = 4, kMatrix = 8 };
    Vector3 KeepPosition() const;
    Quaternion KeepRotation() const;
    Vector3 KeepScale() const;
    Matrix4x4 KeepMatrix() const;
    // A local value or the parent changed: this object and everything below it forget their
    // world values and raise their versions.
    void PoseChanged();

    Vector3 _localPosition = Vector3::zero;
    Quaternion _localRotation = Quaternion::identity;
    Vector3 _localScale = Vector3::one;
    Transform* _parent = nullptr;
    Children _children;

    mutable std::uint8_t _kept = 0;
    std::uint32_t _poseVersion = 0;
    mutable Vector3 _worldPosition;
    mutable Quaternion _worldRotation;
    mutable Vector3 _lossyScale;
    mutable Matrix4x4 _localToWorld;
};
