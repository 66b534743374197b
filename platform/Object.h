#pragma once

#include <memory>
#include <string>

namespace brickyard {

// Base of every scene object (game objects and components). It carries the lifetime
// token that weak references (`Ref`) watch: once the object is destroyed the token is
// gone and every reference to it reads as null, as the engine's destroyed objects do.
class Object {
public:
    Object() : life_(std::make_shared<char>(0)) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    bool IsDestroyed() const { return life_ == nullptr; }
    std::weak_ptr<const void> LifeToken() const { return life_; }

protected:
    // Called by the scene once the destroy callbacks have run.
    void MarkDestroyed() { life_.reset(); }

private:
    std::shared_ptr<const void> life_;
};

}  // namespace brickyard
