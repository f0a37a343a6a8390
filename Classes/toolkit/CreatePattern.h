#pragma once

#include <new>

// How every game layer comes to life: allocated zero-filled without throwing, constructed, initialised,
// and handed to the release pool. A class keeps its zero start only while it declares no constructor
// of its own (value-initialisation zero-fills the object before the implicit constructor runs).

/// The new object, owned by the release pool until someone retains it; null when memory runs out or
/// `init()` fails (the object is destroyed then).
template <class T>
T* createZeroFilled() {
    T* object = new (std::nothrow) T();
    if (object == nullptr) {
        return nullptr;
    }
    if (!object->init()) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}
