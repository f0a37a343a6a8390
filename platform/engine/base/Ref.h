#pragma once

namespace engine {

/// Base of every engine object with shared ownership: an intrusive reference count that starts at 1.
/// `create` functions hand the new object to the release pool, which drops that first reference at the
/// end of the frame; whoever keeps the object (a parent, an action, a cache) retains it.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    /// Adds one reference.
    void retain();
    /// Drops one reference; the object is deleted when none is left.
    void release();
    /// Hands one reference to the current release pool, dropped when the pool is drained.
    Ref* autorelease();
    /// Number of references held.
    unsigned int getReferenceCount() const { return m_referenceCount; }

protected:
    Ref() = default;

private:
    unsigned int m_referenceCount = 1;
};

/// `retain` for a pointer that may be null.
inline void safeRetain(Ref* ref) {
    if (ref) {
        ref->retain();
    }
}

/// `release` for a pointer that may be null.
inline void safeRelease(Ref* ref) {
    if (ref) {
        ref->release();
    }
}

}  // namespace engine
