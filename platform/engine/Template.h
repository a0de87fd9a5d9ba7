#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

class SceneObject;
class Transform;

// A named builder of an object tree with its components and authored values. Instantiating
// runs the builder on a fresh root; the tree wakes (Awake, OnEnable) inside Instantiate, so
// the caller can set it up before its first frame. Code that only reads a template's authored
// values reads its prototype: one inactive instance built on first use and kept.
class Template {
public:
    using Builder = std::function<void(SceneObject& root)>;

    Template() = default;
    Template(std::string name, Builder builder) : _name(std::move(name)), _builder(std::move(builder)) {}
    Template(const Template&) = default;
    Template(Template&&) = default;
    Template& operator=(const Template&) = default;
    Template& operator=(Template&&) = default;
    ~Template();  // out of line: inlined into optionals it trips a false alarm of GCC 12

    const std::string& name() const { return _name; }
    bool Valid() const { return static_cast<bool>(_builder); }

    // The inactive instance that stands for the template; never runs any moment.
    SceneObject& Prototype() const;

    // A registry by name, for content that refers to templates by name.
    static void Register(std::string name, Builder builder);
    static const Template* Find(std::string_view name);

private:
    friend SceneObject* Instantiate(const Template&, const Vector3&, const Quaternion&, Transform*);
    friend SceneObject* Instantiate(const Template&, Transform*);
    std::string _name;
    Builder _builder;
    mutable Ref<SceneObject> _prototype;
};

SceneObject* Instantiate(const Template& source, const Vector3& position = Vector3::zero,
                         const Quaternion& rotation = Quaternion::identity, Transform* parent = nullptr);
// Under `parent`, keeping the template's own local pose.
SceneObject* Instantiate(const Template& source, Transform* parent);
