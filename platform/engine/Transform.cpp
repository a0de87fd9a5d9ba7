/*
 * Derives world poses from local ones through the chain of parents, keeps the results, and edits
 * the tree that links transforms. A getter whose bit is unset in _kept ends in the matching Keep
 * method, which has the parent keep a value first. Local setters store a value and call
 * PoseChanged, which clears the kept bits downwards; world setters convert into the parent's space
 * and go through the local ones. SetParent moves an object between child lists and the root list
 * held by EngineCore.
 */
#include "platform/engine/Transform.h"

#include <algorithm>
#include <cstring>

#include "platform/engine/EngineCore.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

namespace {
// Divides per component and gives 0 where the divisor is 0, so a flattened axis yields 0 rather
// than infinity or NaN: (4, 5, 6) by (2, 0, 1) is (2, 0, 6).
Vector3 DivideSafe(const Vector3& v, const Vector3& s) {
    auto d = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return Vector3(d(v.x, s.x), d(v.y, s.y), d(v.z, s.z));
}

// Setting a value to the very same bits keeps what was derived from it.
template <class T>
bool SameBits(const T& a, const T& b) {
    // Stricter than ==: 0 and -0 count as different, while a NaN with the same bits counts as
    // unchanged.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Kept world values. Each is derived from the parent's kept value (or, for the position, by the
// chain of parents, as TransformPoint does), so it is the value the chain gives. An object that
// keeps something has parents that keep something, which PoseChanged relies on.

Vector3 Transform::KeepPosition() const {
    if (_parent) {
        // TransformPoint reads local values and keeps nothing in the parent. Without this call a
        // parent with _kept == 0 would return early from PoseChanged and leave this object's kept
        // position stale.
        _parent->position();  // the parent keeps a value before this object does
        _worldPosition = _parent->TransformPoint(_localPosition);
    } else {
        _worldPosition = _localPosition;
    }
    _kept |= kPosition;
    return _worldPosition;
}

Quaternion Transform::KeepRotation() const {
    _worldRotation = _parent ? _parent->rotation() * _localRotation : _localRotation;
    _kept |= kRotation;
    return _worldRotation;
}

Vector3 Transform::KeepScale() const {
    // Multiplied per component whatever the rotations are: parent (2, 1, 1) and local (1, 3, 1)
    // give (2, 3, 1).
    _lossyScale = _parent ? Vector3::Scale(_parent->lossyScale(), _localScale) : _localScale;
    _kept |= kScale;
    return _lossyScale;
}

Matrix4x4 Transform::KeepMatrix() const {
    const Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
    _localToWorld = _parent ? _parent->localToWorldMatrix() * local : local;
    _kept |= kMatrix;
    return _localToWorld;
}

void Transform::PoseChanged() {
    if (_kept == 0) {
        // Nothing below keeps anything either; only the version has to tell of the change,
        // unless it was raised since the last look (a look keeps a value).
        return;
    }
    // Several sets with no read between them raise the version once: the first clears the bits and
    // the later ones return above. Whoever compares versions must therefore also read the pose, or
    // later changes go unnoticed.
    _kept = 0;
    ++_poseVersion;
    for (Transform* child : _children) child->PoseChanged();
}

// ---------------------------------------------------------------------------------------------
// Local and world pose

void Transform::SetLocalPosition(const Vector3& p) {
    if (SameBits(p, _localPosition)) return;
    _localPosition = p;
    PoseChanged();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    if (SameBits(q, _localRotation)) return;
    _localRotation = q;
    PoseChanged();
}

void Transform::SetLocalScale(const Vector3& s) {
    if (SameBits(s, _localScale)) return;
    _localScale = s;
    PoseChanged();
}

void Transform::SetPosition(const Vector3& p) { SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p); }

void Transform::SetRotation(const Quaternion& q) {
    SetLocalRotation(_parent ? Quaternion::Inverse(_parent->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    // Scale, then rotate, then move: with local position (1, 0, 0), scale 2 and no rotation, (3,
    // 0, 0) becomes (7, 0, 0) in the parent's space.
    Vector3 v = _localPosition + _localRotation * Vector3::Scale(_localScale, p);
    return _parent ? _parent->TransformPoint(v) : v;
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    // The outermost parent is undone first, then this object's own steps in reverse: (7 - 1) / 2
    // gives the 3 back.
    Vector3 v = _parent ? _parent->InverseTransformPoint(p) : p;
    return DivideSafe(Quaternion::Inverse(_localRotation) * (v - _localPosition), _localScale);
}

Vector3 Transform::TransformVector(const Vector3& v) const {
    Vector3 out = _localRotation * Vector3::Scale(_localScale, v);
    return _parent ? _parent->TransformVector(out) : out;
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    Vector3 in = _parent ? _parent->InverseTransformVector(v) : v;
    return DivideSafe(Quaternion::Inverse(_localRotation) * in, _localScale);
}

void Transform::Translate(const Vector3& delta, bool inWorldSpace) {
    SetPosition(position() + (inWorldSpace ? delta : rotation() * delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, bool inWorldSpace) {
    const Quaternion q = Quaternion::Euler(eulerDegrees);
    // Multiplying on the left turns about the world's axes, on the right about the object's own.
    if (inWorldSpace)
        SetRotation(q * rotation());
    else
        SetLocalRotation(_localRotation * q);
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    const Quaternion q = Quaternion::AngleAxis(degrees, axis);
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    const Vector3 dir = target - position();
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return _children[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!_parent) return 0;
    auto& list = _parent->_children;
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& list = _parent->_children;
    // Removing first makes the index count among the remaining siblings: in A, B, C moving A to 1
    // gives B, A, C. Relies on the parent's list holding this object.
    list.erase(std::find(list.begin(), list.end(), this));
    const auto at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), this);
}

void Transform::SetAsLastSibling() {
    // The size still counts this object, so it is one too high after the removal; the clamp in
    // SetSiblingIndex brings it to the end.
    if (_parent) SetSiblingIndex(static_cast<int>(_parent->_children.size()));
}

bool Transform::IsChildOf(const Transform& other) const {
    // Starts at the object itself, so it counts as its own child; SetParent relies on that to
    // refuse parenting an object to itself.
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &other) return true;
    return false;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (segment.empty()) continue;
        const Transform* next = nullptr;
        for (const Transform* child : current->_children)
            if (child->sceneObject().name == segment) {
                // The first match wins and there is no going back: if two children are named "a"
                // and just the second holds "b", "a/b" finds nothing.
                next = child;
                break;
            }
        if (!next) return nullptr;
        current = next;
    }
    return current == this ? nullptr : const_cast<Transform*>(current);
}

// Leaves the object in neither a child list nor the root list; SetParent follows up by adding it
// to one of them.
void Transform::DetachFromParent() {
    if (!_parent) return;
    auto& list = _parent->_children;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    _parent = nullptr;
    PoseChanged();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == _parent) return;
    if (newParent && newParent->IsChildOf(*this)) {
        Log::Error("Transform: cannot parent '" + sceneObject().name + "' under its own child");
        return;
    }
    SceneObject& self = sceneObject();
    // Read before the links change, since they depend on the old parent. The reads also keep
    // values, so the PoseChanged that follows is sure to raise the version.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    Scene* scene = self.scene();

    if (_parent)
        DetachFromParent();
    else
        EngineCore::RemoveRoot(&self);

    if (newParent) {
        _parent = newParent;
        newParent->_children.push_back(this);
        PoseChanged();
    } else {
        self._scene = scene;
        EngineCore::AddRoot(&self);
    }

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // A world scale of 6 under a parent scaled by 2 gives a local 3; where the parent's scale
        // is 0 the local scale becomes 0.
        SetLocalScale(_parent ? DivideSafe(worldScale, _parent->lossyScale()) : worldScale);
    }
    self.RefreshActiveInHierarchy();
}

void Transform::DetachChildren() {
    // SetParent erases each child from _children, so the loop has to run over a copy.
    const Children children = _children;
    for (Transform* child : children) child->SetParent(nullptr, true);
}
