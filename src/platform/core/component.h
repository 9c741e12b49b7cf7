// The base of every scene component: lifecycle hooks called by the World, and timed routines.
#pragma once

#include <functional>

#include "platform/core/routines.h"

namespace engine {

class GameObject;
class Transform;
class World;

class Component {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Timed routines end with their owner (destroyed or deactivated) or when stopped.
    RoutineId after(double seconds, std::function<void()> fn);
    RoutineId every(double interval, std::function<void()> fn, double firstDelay = -1);
    RoutineId afterFrames(int frames, std::function<void()> fn);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

protected:
    Component() = default;

    // Hooks, in the order the World calls them: created, enabled, started (once, before the
    // first frame hook), every frame, every frame after all frame hooks, disabled, destroyed.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

private:
    friend class World;
    friend class GameObject;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;  // onEnable ran and onDisable has not yet
    bool started_ = false;
    bool destroyed_ = false;
};

}  // namespace engine
