#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/RectTransform.h"
#include "platform/Ref.h"

namespace brickyard {

class RectTransform;
class Scene;

// A node of the scene: a name, an active flag, ordered children that it owns, and
// components, the first of which is always its RectTransform. Create objects through
// Scene::CreateGameObject or a template; destroy them with Destroy / DestroyImmediate.
class GameObject final : public Object {
public:
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    Scene& scene() const { return *scene_; }
    RectTransform& rectTransform() const { return *rect_; }
    RectTransform& transform() const { return *rect_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    GameObject* parent() const { return parent_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject& GetChild(int index) const;
    // A stable copy of the child list, safe to walk while children are added or removed.
    std::vector<Ref<GameObject>> Children() const;
    // Re-parents; with worldPositionStays the object keeps its place, turn and size on screen.
    // A null parent makes it a root.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    // Finds a descendant by a relative path of names ("Panel/Button").
    GameObject* Find(const std::string& path) const;
    // The path of names from the root ("Canvas/Boosters/0").
    std::string Path() const;
    bool IsChildOf(const GameObject& ancestor) const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& result = *component;
        Attach(std::move(component));
        return result;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& component : components_) {
            if (component->IsDestroyed()) continue;
            if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& component : components_) {
            if (component->IsDestroyed()) continue;
            if (auto* typed = dynamic_cast<T*>(component.get())) found.push_back(typed);
        }
        return found;
    }

    // This object's or the nearest ancestor's component of type T.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* object = this; object; object = object->parent_) {
            if (auto* found = object->GetComponent<T>()) return found;
        }
        return nullptr;
    }

    // This object's or the first descendant's (depth first, in child order).
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* found = GetComponent<T>()) return found;
        for (const auto& child : children_) {
            if (child->IsDestroyed()) continue;
            if (auto* found = child->GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // A stable copy of the component list, safe to walk while components come and go.
    std::vector<Ref<Component>> ComponentSnapshot() const;

private:
    friend class Scene;
    friend class Component;
    friend class RectTransform;

    GameObject(Scene& scene, std::string name);

    void Attach(std::unique_ptr<Component> component);
    void RefreshSubtree();

    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (T* component : GetComponents<T>()) found.push_back(component);
        for (const auto& child : children_) {
            if (!child->IsDestroyed()) child->CollectInChildren(found, includeInactive);
        }
    }

    Scene* scene_;
    std::string name_;
    bool activeSelf_ = true;
    bool destroying_ = false;
    bool dontDestroyOnLoad_ = false;
    GameObject* parent_ = nullptr;  // the owner of this object, or null for a root
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    RectTransform* rect_ = nullptr;  // components_[0]
};

}  // namespace brickyard
