/*
 * Counts references and deletes the object with the last one; autorelease leaves the count as it
 * is, and the pool takes over an existing reference.
 */
#include "engine/base/Ref.h"

#include "engine/base/Assert.h"
#include "engine/base/AutoreleasePool.h"

namespace engine {

Ref::~Ref() = default;

void Ref::retain() {
    ENGINE_ASSERT(m_referenceCount > 0, "retain of an object that is already released");
    ++m_referenceCount;
}

void Ref::release() {
    ENGINE_ASSERT(m_referenceCount > 0, "release of an object that is already released");
    // The assertion does not stop the call, so this return keeps the unsigned count from wrapping
    // below 0.
    if (m_referenceCount == 0) {
        return;
    }
    --m_referenceCount;
    if (m_referenceCount == 0) {
        delete this;
    }
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

}  // namespace engine
