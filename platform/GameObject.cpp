/*
 * Maintains the scene tree: who owns each object, in what order siblings stand and which
 * components are live. An object is owned by exactly one list, its parent's `children_` or the
 * scene's `roots_`, and re-parenting moves the unique_ptr between them while `parent_` follows.
 * Changes to structure or active state are noted in LayoutRevision. When activity may have
 * changed, routines are stopped first and RefreshSubtree then lets the components react, parents
 * before children.
 */
#include "platform/GameObject.h"

#include <algorithm>
#include <stdexcept>

#include "platform/LayoutRevision.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"

namespace brickyard {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {
    // Attached before anything else can be, which keeps the rectangle at `components_[0]`. The raw
    // pointer is taken first because the move empties `rect`.
    auto rect = std::make_unique<RectTransform>();
    rect_ = rect.get();
    Attach(std::move(rect));
}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const GameObject* object = this; object; object = object->parent_) {
        if (!object->activeSelf_) return false;
    }
    // A destroyed object counts as inactive even while its flag and those of its ancestors are
    // still set.
    return !IsDestroyed();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Set before the refresh, so that components asking activeInHierarchy() see the new state.
    activeSelf_ = active;
    LayoutRevision::Note();
    // The engine stops routines on objects that leave the active hierarchy.
    if (!active) scene_->StopRoutinesIn(*this);
    RefreshSubtree();
}

GameObject& GameObject::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        throw std::out_of_range("child index " + std::to_string(index) + " out of range in '" +
                                name_ + "'");
    }
    return *children_[static_cast<std::size_t>(index)];
}

std::vector<Ref<GameObject>> GameObject::Children() const {
    std::vector<Ref<GameObject>> list;
    list.reserve(children_.size());
    for (const auto& child : children_) list.emplace_back(child.get());
    return list;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    // All checks come before the first change, so a throw leaves the tree as it was.
    if (IsDestroyed() || (parent && parent->IsDestroyed())) {
        throw MissingReferenceError("cannot re-parent '" + name_ + "': the object is destroyed");
    }
    if (parent == parent_) return;
    // Without this the object would end up owning itself through its descendants, cut off from the
    // roots.
    if (parent && (parent == this || parent->IsChildOf(*this))) {
        throw std::invalid_argument("cannot parent '" + name_ + "' under its own descendant");
    }
    // Both values depend on the old ancestors and must be read before the object is detached.
    const Affine2 world = rect_->LocalToWorld();
    const bool wasActive = activeInHierarchy();
    std::unique_ptr<GameObject> self;
    if (parent_) {
        auto& siblings = parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(),
                               [this](const auto& c) { return c.get() == this; });
        // Ownership is moved out first and the empty slot erased afterwards; erasing directly
        // would delete this object.
        self = std::move(*it);
        siblings.erase(it);
    } else {
        self = scene_->TakeRoot(*this);
    }
    parent_ = parent;
    if (parent) {
        // The object becomes the last sibling under its new parent.
        parent->children_.push_back(std::move(self));
    } else {
        scene_->roots_.push_back(std::move(self));
    }
    LayoutRevision::Note();
    // Needs `parent_` to be the new one already, since the local placement is worked out against
    // it.
    if (worldPositionStays) rect_->KeepWorld(world);
    // Moving under an inactive parent leaves the active hierarchy as SetActive(false) does.
    if (wasActive && !activeInHierarchy()) scene_->StopRoutinesIn(*this);
    RefreshSubtree();
}

// The index counts entries of the owning list as they stand, including siblings that are destroyed
// but not yet removed.
int GameObject::GetSiblingIndex() const {
    if (!parent_) return scene_->RootIndexOf(*this);
    const auto& siblings = parent_->children_;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) return static_cast<int>(i);
    }
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
    if (it == siblings.end()) return;
    LayoutRevision::Note();
    auto self = std::move(*it);
    siblings.erase(it);
    // The index applies to the list without this object. Moving A to 2 in A B C D leaves B C D,
    // then gives B C A D. A negative index puts it first, one past the end puts it last.
    const auto clamped = std::clamp<std::ptrdiff_t>(index, 0, static_cast<std::ptrdiff_t>(siblings.size()));
    siblings.insert(siblings.begin() + clamped, std::move(self));
}

// Follows one name per step: "Panel/Button" looks for "Panel" among the children, then "Button"
// among that child's. The first match is taken with no going back, so if two children are called
// "Panel" and only the second has a "Button", the result is null. Inactive objects are found too.
GameObject* GameObject::Find(const std::string& path) const {
    const GameObject* current = this;
    std::size_t start = 0;
    while (current && start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const GameObject* next = nullptr;
        for (const auto& child : current->children_) {
            if (!child->IsDestroyed() && child->name_ == part) {
                next = child.get();
                break;
            }
        }
        current = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<GameObject*>(current == this ? nullptr : current);
}

// Begins with the root's own name, whereas Find starts below its object: "Canvas/Boosters/0" is
// reached from Canvas as "Boosters/0".
std::string GameObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name_ : name_;
}

bool GameObject::IsChildOf(const GameObject& ancestor) const {
    // Starts at the parent, so an object is not its own child; SetParent tests that case
    // separately.
    for (const GameObject* object = parent_; object; object = object->parent_) {
        if (object == &ancestor) return true;
    }
    return false;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    // The owner must be set and the component stored before Register shows it to the scene.
    component->gameObject_ = this;
    Component& added = *component;
    components_.push_back(std::move(component));
    LayoutRevision::Note();
    scene_->Register(added);
}

// Works on snapshots because a Refresh may add, destroy or move things. The child list is copied
// after this object's components ran, so children they added are refreshed as well.
void GameObject::RefreshSubtree() {
    for (const auto& component : ComponentSnapshot()) {
        if (Component* c = component.Get()) c->Refresh();
    }
    for (const auto& child : Children()) {
        if (GameObject* c = child.Get()) c->RefreshSubtree();
    }
}

std::vector<Ref<Component>> GameObject::ComponentSnapshot() const {
    std::vector<Ref<Component>> list;
    list.reserve(components_.size());
    for (const auto& component : components_) list.emplace_back(component.get());
    return list;
}

}  // namespace brickyard
