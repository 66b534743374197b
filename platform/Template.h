#pragma once

#include <functional>
#include <stdexcept>
#include <string>

#include "platform/GameObject.h"

namespace brickyard {

// A named recipe for an object tree (the engine's prefab): the builder adds components
// and sets their authored fields on a fresh root object. Awake and OnEnable of the whole
// tree run after the builder returns, as for an instantiated prefab.
class Template {
public:
    using Builder = std::function<void(GameObject& root)>;

    Template(std::string name, Builder builder) : name_(std::move(name)), builder_(std::move(builder)) {}

    const std::string& name() const { return name_; }
    GameObject& Instantiate(GameObject* parent) const;

private:
    std::string name_;
    Builder builder_;
};

GameObject& Instantiate(const Template& source, GameObject* parent);

// Instantiates and returns the root's component of type T (the template's main component).
template <class T>
T& Instantiate(const Template& source, GameObject* parent) {
    GameObject& root = Instantiate(source, parent);
    if (T* component = root.GetComponent<T>()) return *component;
    throw std::logic_error("template '" + source.name() + "' has no component of the asked type");
}

}  // namespace brickyard
