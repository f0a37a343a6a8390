#pragma once

#include <vector>

namespace engine {

class Ref;

/// Holds the references that `autorelease` handed over and drops them when drained. The director drains
/// it at the end of every frame, so an object created in a frame and not kept by then goes away.
class AutoreleasePool {
public:
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    /// The process's pool.
    static AutoreleasePool& getInstance();

    /// Takes over one reference of the object.
    void addObject(Ref* object);
    /// Drops every reference held; objects released while draining may autorelease others, which are
    /// drained too.
    void clear();
    /// True when the object has a reference in the pool.
    bool contains(const Ref* object) const;
    /// Number of references held.
    std::size_t size() const { return m_objects.size(); }

private:
    AutoreleasePool() = default;

    std::vector<Ref*> m_objects;
};

}  // namespace engine
