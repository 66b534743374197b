/*
 * Creates a root object and runs the template's builder on it, in the parent's scene or, without a
 * parent, in the current one.
 */
#include "platform/Template.h"

#include "platform/Scene.h"

namespace brickyard {

GameObject& Template::Instantiate(GameObject* parent) const {
    Scene& scene = parent ? parent->scene() : Scene::Current();
    Scene::BuildScope scope(scene);
    GameObject& root = scene.CreateGameObject(name_, parent);
    // Set before the builder runs, so the builder can still change it.
    root.rectTransform().pivot = pivot_;
    if (builder_) builder_(root);
    return root;
}

GameObject& Instantiate(const Template& source, GameObject* parent) { return source.Instantiate(parent); }

}  // namespace brickyard
