// The World holds all engine state: scenes and their objects, time, routines, randomness and the
// services (input, UI, network ...) that the layers above attach to it. Static accessors of the
// game code read World::current(), so several worlds can live in one test process.
#pragma once

#include <any>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/component_index.h"
#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/routines.h"
#include "platform/core/stopwatch.h"

namespace engine {

// A loaded scene, the objects kept across loads, or the template store.
struct Scene {
    std::string name;
    int buildIndex = -1;
    std::vector<GameObject*> roots;
};

struct Time {
    double time = 0;      // seconds since the world started
    float deltaTime = 0;  // duration of the last frame
    std::int64_t frameCount = 0;
    int targetFrameRate = 60;
};

struct Screen {
    int width = 1280;
    int height = 720;
};

// Where a service's per-frame work runs within the frame.
enum class FramePhase { Network, Http, BeforeUpdate, EndOfFrame, Render };

using SceneBuilder = std::function<void(World&)>;

class World {
public:
    explicit World(std::unique_ptr<Clock> clock = std::make_unique<RealClock>());
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world whose frame is running, or the one made current by a Scope.
    static World& current();
    static bool hasCurrent();
    class Scope {
    public:
        explicit Scope(World& w);
        ~Scope();

    private:
        World* previous_;
    };

    // ---- frame
    // One frame in the order: time, network, HTTP, scene load, creation/start hooks, UI routing,
    // frame hooks, routines, late-frame hooks, destruction, end-of-frame services, render.
    void runFrame();
    const Time& time() const { return time_; }
    Time& mutableTime() { return time_; }
    Clock& clock() { return *clock_; }
    WallClock& wallClock() { return *wallClock_; }
    void setWallClock(std::unique_ptr<WallClock> w) { wallClock_ = std::move(w); }
    Screen& screen() { return screen_; }
    bool quitRequested() const { return quit_; }
    void requestQuit() { quit_ = true; }

    // ---- scenes
    // Registers a scene; registering a name again replaces that scene.
    void registerScene(int buildIndex, std::string name, SceneBuilder builder);
    // Loads at the next frame boundary. False when no such scene is registered.
    bool loadScene(int buildIndex);
    bool loadScene(std::string_view name);
    const Scene& activeScene() const { return *active_; }
    // A load was asked for and happens at the next frame boundary.
    bool sceneLoadPending() const { return pendingLoad_ >= 0; }
    bool hasScene(std::string_view name) const;
    std::vector<std::string> sceneNames() const;
    Event<const Scene&> onSceneLoaded;

    // ---- objects
    GameObject* createObject(std::string name, GameObject* parent = nullptr);
    // Keeps a root object alive across scene loads.
    void dontDestroyOnLoad(GameObject* object);
    // Marks for destruction at the end of this frame, or after a delay in seconds.
    void destroy(GameObject* object, double delay = 0);
    void destroy(Component* component);
    // Destroys at once, hooks included.
    void destroyImmediate(GameObject* object);

    // While a construction scope is open, new components wait to be woken until it closes,
    // so a scene builder or a template can set their fields first.
    class Construction {
    public:
        explicit Construction(World& w) : world_(w) { ++world_.constructionDepth_; }
        ~Construction();

    private:
        World& world_;
    };

    // Look-ups over the loaded scene and the kept objects, in hierarchy order.
    template <typename T>
    T* findObjectOfType(bool includeInactive = false) const {
        auto list = index_.ofType<T>(includeInactive);
        return list->empty() ? nullptr : list->front();
    }
    template <typename T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        return *index_.ofType<T>(includeInactive);
    }
    // The first object with that name (inactive ones only when asked for).
    GameObject* find(std::string_view name, bool includeInactive = false) const;
    void forEachRoot(const std::function<void(GameObject*)>& fn) const;
    // Makes an object that belongs to no scene and never receives hooks (a template).
    GameObject* createTemplateObject(std::string name);

    // ---- randomness and stopwatches
    RandomSource& random() { return *random_; }
    void setRandom(std::unique_ptr<RandomSource> r) { random_ = std::move(r); }
    std::unique_ptr<Stopwatch> makeStopwatch() const { return stopwatchFactory_(); }
    void setStopwatchFactory(std::function<std::unique_ptr<Stopwatch>()> f) {
        stopwatchFactory_ = std::move(f);
    }

    // ---- routines
    Routines& routines() { return routines_; }

    // ---- services: one instance of T per world, made on first use from World& (or by default).
    template <typename T>
    T& service() {
        auto key = std::type_index(typeid(T));
        auto it = services_.find(key);
        if (it == services_.end()) {
            std::shared_ptr<T> made;
            if constexpr (std::is_constructible_v<T, World&>)
                made = std::make_shared<T>(*this);
            else
                made = std::make_shared<T>();
            it = services_.emplace(key, made).first;
            serviceOrder_.push_back(made);
        }
        return *std::static_pointer_cast<T>(it->second);
    }
    template <typename T>
    bool hasService() const {
        return services_.count(std::type_index(typeid(T))) > 0;
    }
    // A service calls this once to have `fn` run every frame in `phase`.
    void addFramePump(FramePhase phase, std::function<void()> fn);
    // Between frames the main loop waits here until deadline, this world current: a service
    // that can wait on something better than a sleep (the network, on its sockets) sets the wait
    // once; the rest of the time up to deadline is slept.
    using Deadline = std::chrono::steady_clock::time_point;
    void setIdleWait(std::function<void(Deadline)> wait) { idleWait_ = std::move(wait); }
    void idleUntil(Deadline deadline);

    // Lifecycle plumbing used by GameObject and Component.
    void componentAdded(Component* c);
    void activeChanged(GameObject* object, bool wasActive);
    void enabledChanged(Component* c);
    // Objects, components, activity, parents or sibling order changed.
    void hierarchyChanged() { index_.invalidate(); }
    double nowSeconds() const { return time_.time; }

private:
    void advanceTime();
    void runPumps(FramePhase phase);
    void performSceneLoad();
    void wake(Component* c);
    void runStarts();
    void destroyMarked();
    void destroyNow(GameObject* object);
    void hookDisable(Component* c);
    void gatherComponents(bool includeInactive, std::vector<Component*>& out) const;
    void runHook(void (Component::*hook)());
    Scene* sceneForNew(GameObject* parent);

    std::unique_ptr<Clock> clock_;
    std::unique_ptr<WallClock> wallClock_;
    double startSeconds_ = 0;
    double lastSeconds_ = 0;
    bool firstFrame_ = true;
    Time time_;
    Screen screen_;
    bool quit_ = false;

    struct SceneEntry {
        int buildIndex;
        std::string name;
        SceneBuilder builder;
    };
    std::vector<SceneEntry> sceneTable_;
    int pendingLoad_ = -1;
    std::unique_ptr<Scene> active_;
    Scene kept_{"DontDestroyOnLoad", -1, {}};
    Scene templates_{"Templates", -1, {}};

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<GameObject>> freedAtFrameEnd_;
    std::vector<Component*> pendingWake_;
    std::vector<Component*> pendingStart_;
    struct DelayedDestroy {
        GameObject* object;
        double at;
    };
    std::vector<DelayedDestroy> delayedDestroy_;
    std::vector<GameObject*> markedDestroy_;
    std::vector<Component*> markedComponents_;
    int constructionDepth_ = 0;

    std::unique_ptr<RandomSource> random_;
    std::function<std::unique_ptr<Stopwatch>()> stopwatchFactory_;
    Routines routines_;

    std::map<std::type_index, std::shared_ptr<void>> services_;
    std::vector<std::shared_ptr<void>> serviceOrder_;
    std::multimap<FramePhase, std::function<void()>> pumps_;
    std::function<void(Deadline)> idleWait_;
    mutable ComponentIndex index_;
};

}  // namespace engine
