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

    // The root's pivot is part of the template's description, so a board can place
    // copies by their pivot before it has made any.
    Template(std::string name, Builder builder, Vec2 pivot = {0.5f, 0.5f})
        : name_(std::move(name)), builder_(std::move(builder)), pivot_(pivot) {}

    const std::string& name() const { return name_; }
    Vec2 pivot() const { return pivot_; }
    GameObject& Instantiate(GameObject* parent) const;

private:
    std::string name_;
    Builder builder_;
    Vec2 pivot_;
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
