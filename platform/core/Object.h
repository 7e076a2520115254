#pragma once
// Base of everything the engine can destroy: scene objects, components and loaded assets.
#include <memory>
#include <string>

namespace th {

/// Shared with every Ref to the object; cleared when the object is destroyed.
struct LifeBlock {
    bool Alive = true;
};

class Object {
public:
    Object() : m_Life(std::make_shared<LifeBlock>()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { m_Life->Alive = false; }

    /// False once the object has been destroyed (immediately or at the end of its frame).
    bool IsAlive() const { return m_Life->Alive; }
    const std::shared_ptr<LifeBlock>& Life() const { return m_Life; }

protected:
    /// Marks the object destroyed; Refs to it read as none from now on.
    void MarkDead() { m_Life->Alive = false; }

private:
    std::shared_ptr<LifeBlock> m_Life;
};

} // namespace th
