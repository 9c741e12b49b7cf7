// The process-wide instance of a manager class (the game manager of the scene, the room
// manager ...), kept in the current World so that several worlds can share one test process.
#pragma once

#include "platform/core/world.h"

namespace framework {

template <typename T>
class WorldInstance {
public:
    static T* get() { return slot().instance; }
    static void set(T* instance) { slot().instance = instance; }
    // Forgets the instance when it is `instance`, so a destroyed manager is never reached.
    static void clear(const T* instance) {
        if (slot().instance == instance) slot().instance = nullptr;
    }

private:
    struct Slot {
        T* instance = nullptr;
    };
    static Slot& slot() { return engine::World::current().service<Slot>(); }
};

}  // namespace framework
