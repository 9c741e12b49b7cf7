/*
 * Holds the scenes, game objects and services of one world and drives them frame by frame.
 * runFrame() advances time, runs the pumps, performs a requested scene load, then goes through
 * starts, updates, routines and late updates before destroying what was marked. Destroying an
 * object runs its hooks and unlinks it at once, while its memory stays until the frame ends. Code
 * that adds or moves objects reports it through hierarchyChanged(), and runHook() compares index
 * versions to notice changes made during its pass.
 */
#include "platform/core/world.h"

#include <algorithm>
#include <cassert>
#include <iterator>
#include <thread>

#include "platform/core/log.h"

namespace engine {
namespace {

// One pointer per thread, so a job on a worker thread does not find the main thread's world
// through current().
thread_local World* currentWorld = nullptr;

}  // namespace

World::World(std::unique_ptr<Clock> clock)
    : clock_(std::move(clock)),
      wallClock_(std::make_unique<WallClock>()),
      active_(std::make_unique<Scene>()),
      random_(std::make_unique<Random>()),
      stopwatchFactory_([] { return std::make_unique<SteadyStopwatch>(); }),
      index_([this](bool includeInactive, std::vector<Component*>& out) {
          gatherComponents(includeInactive, out);
      }) {
    startSeconds_ = lastSeconds_ = clock_->nowSeconds();
}

World::~World() {
    // Hooks and pumps torn down here can still reach this world through current().
    Scope scope(*this);
    // Scene objects first, hooks included, then the services in reverse order of creation.
    std::vector<GameObject*> roots;
    // destroyNow() only moves objects to freedAtFrameEnd_, so the pointers collected here stay
    // valid when a hook destroys another root.
    forEachRoot([&](GameObject* g) { roots.push_back(g); });
    for (GameObject* g : roots) destroyNow(g);
    pumps_.clear();
    while (!serviceOrder_.empty()) serviceOrder_.pop_back();
    services_.clear();
}

World& World::current() {
    assert(currentWorld && "no current World");
    return *currentWorld;
}

bool World::hasCurrent() {
    return currentWorld != nullptr;
}

// Remembers the outer world, so scopes can nest and the destructor brings back whichever was
// current.
World::Scope::Scope(World& w) : previous_(currentWorld) {
    currentWorld = &w;
}
World::Scope::~Scope() {
    currentWorld = previous_;
}

World::Construction::~Construction() {
    // Only the outermost construction wakes components: at depth 2, the inner one lowers it to 1
    // and returns, and the outer one reaches 0.
    if (--world_.constructionDepth_ > 0) return;
    std::vector<Component*> pending;
    // An awake() that opens a construction of its own fills pendingWake_ again; the swap keeps
    // that list apart from the one walked here.
    pending.swap(world_.pendingWake_);
    for (Component* c : pending) world_.wake(c);
}

void World::addFramePump(FramePhase phase, std::function<void()> fn) {
    pumps_.emplace(phase, std::move(fn));
}

void World::idleUntil(Deadline deadline) {
    Scope scope(*this);
    if (idleWait_) idleWait_(deadline);
    // Sleeps through whatever time idleWait_ left over; a deadline already past returns at once.
    std::this_thread::sleep_until(deadline);
}

void World::runPumps(FramePhase phase) {
    auto [b, e] = pumps_.equal_range(phase);
    // Copied so that a pump may add others while these run; a new one joins the next time its
    // phase comes round.
    std::vector<std::function<void()>> fns;
    for (auto it = b; it != e; ++it) fns.push_back(it->second);
    for (auto& fn : fns) fn();
}

void World::advanceTime() {
    double now = clock_->nowSeconds();
    // The first frame reports zero, so the time between construction and that frame does not reach
    // the updates as one large step.
    time_.deltaTime = firstFrame_ ? 0.0f : static_cast<float>(now - lastSeconds_);
    firstFrame_ = false;
    lastSeconds_ = now;
    time_.time = now - startSeconds_;
    ++time_.frameCount;
}

void World::runFrame() {
    Scope scope(*this);
    advanceTime();
    runPumps(FramePhase::Network);
    runPumps(FramePhase::Http);
    // Comes before the starts, so the components of a new scene start and update in this same
    // frame.
    performSceneLoad();
    runStarts();
    runPumps(FramePhase::BeforeUpdate);
    runHook(&Component::update);
    routines_.run(time_.time, time_.frameCount);
    runHook(&Component::lateUpdate);
    // Runs ahead of the last two pump phases, so they no longer meet objects marked during the
    // updates.
    destroyMarked();
    runPumps(FramePhase::EndOfFrame);
    runPumps(FramePhase::Render);
    // The component lists of this frame are done with by now, so the destroyed objects can be
    // freed.
    freedAtFrameEnd_.clear();
}

// ---- scenes

void World::registerScene(int buildIndex, std::string name, SceneBuilder builder) {
    // A later registration under the same name replaces the earlier one.
    for (SceneEntry& e : sceneTable_)
        if (e.name == name) {
            // Replacing in place keeps the table positions, so an index already stored in
            // pendingLoad_ still fits.
            e = {buildIndex, std::move(name), std::move(builder)};
            return;
        }
    sceneTable_.push_back({buildIndex, std::move(name), std::move(builder)});
}

bool World::loadScene(int buildIndex) {
    for (size_t i = 0; i < sceneTable_.size(); ++i)
        if (sceneTable_[i].buildIndex == buildIndex) {
            // Only records the request as a position in sceneTable_, so the caller's scene lives
            // on until performSceneLoad(). A later request before then replaces this one.
            pendingLoad_ = static_cast<int>(i);
            return true;
        }
    // A failed lookup leaves an earlier request pending.
    Log::errorf("scene", "no scene with build index {}", buildIndex);
    return false;
}

bool World::loadScene(std::string_view name) {
    for (size_t i = 0; i < sceneTable_.size(); ++i)
        if (sceneTable_[i].name == name) {
            pendingLoad_ = static_cast<int>(i);
            return true;
        }
    Log::errorf("scene", "no scene named {}", name);
    return false;
}

bool World::hasScene(std::string_view name) const {
    return std::any_of(sceneTable_.begin(), sceneTable_.end(),
                       [&](const SceneEntry& e) { return e.name == name; });
}

std::vector<std::string> World::sceneNames() const {
    std::vector<std::string> out;
    for (auto& e : sceneTable_) out.push_back(e.name);
    return out;
}

void World::performSceneLoad() {
    if (pendingLoad_ < 0) return;
    const SceneEntry& entry = sceneTable_[pendingLoad_];
    // Cleared before any hook or builder runs, so a load they request is kept for the next frame.
    pendingLoad_ = -1;
    // Hooks of the old scene may make objects while it goes; they go with it.
    while (!active_->roots.empty()) destroyNow(active_->roots.front());
    // Only the active scene is replaced; roots moved to kept_ live on.
    active_ = std::make_unique<Scene>(Scene{entry.name, entry.buildIndex, {}});
    {
        // Holds back awake() until the whole scene is built, so hooks find the other objects in
        // place. The waking happens when this block closes, before onSceneLoaded is raised.
        Construction build(*this);
        entry.builder(*this);
    }
    hierarchyChanged();
    Log::infof("scene", "loaded {} ({})", entry.name, entry.buildIndex);
    onSceneLoaded.raise(*active_);
}

// ---- objects

Scene* World::sceneForNew(GameObject* parent) {
    return parent ? parent->scene() : active_.get();
}

GameObject* World::createObject(std::string name, GameObject* parent) {
    Scene* scene = sceneForNew(parent);
    auto obj = std::make_unique<GameObject>(*this, std::move(name), scene);
    GameObject* raw = obj.get();
    // A child of a template is a template too, and componentAdded() and wake() pass over those.
    raw->isTemplate_ = scene == &templates_;
    objects_.push_back(std::move(obj));
    hierarchyChanged();
    if (parent) {
        raw->transform_.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(&raw->transform_);
    } else {
        scene->roots.push_back(raw);
    }
    return raw;
}

GameObject* World::createTemplateObject(std::string name) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name), &templates_);
    GameObject* raw = obj.get();
    raw->isTemplate_ = true;
    objects_.push_back(std::move(obj));
    templates_.roots.push_back(raw);
    // The index needs no notice here, because forEachRoot() visits only the active and kept
    // scenes.
    return raw;
}

void World::dontDestroyOnLoad(GameObject* object) {
    // Scenes list only roots, so the whole tree moves even when a child was given.
    GameObject* root = object;
    while (root->transform().parent()) root = &root->transform().parent()->gameObject();
    if (root->scene_ == &kept_) return;
    auto& roots = root->scene_->roots;
    roots.erase(std::find(roots.begin(), roots.end(), root));
    kept_.roots.push_back(root);
    root->moveToScene(&kept_);
    hierarchyChanged();
}

void World::forEachRoot(const std::function<void(GameObject*)>& fn) const {
    // Walks a copy, active scene first, so fn may add or remove roots.
    std::vector<GameObject*> roots = active_->roots;
    roots.insert(roots.end(), kept_.roots.begin(), kept_.roots.end());
    for (GameObject* g : roots) fn(g);
}

GameObject* World::find(std::string_view name, bool includeInactive) const {
    GameObject* found = nullptr;
    std::function<void(GameObject*)> visit = [&](GameObject* g) {
        // The object's own flag is enough, since the visit does not descend below an inactive one.
        // The search is depth first, so a parent is matched before its children.
        if (found || (!includeInactive && !g->activeSelf())) return;
        if (g->name() == name) {
            found = g;
            return;
        }
        for (Transform* c : g->transform().children()) visit(&c->gameObject());
    };
    forEachRoot(visit);
    return found;
}

void World::destroy(GameObject* object, double delay) {
    if (!object || object->destroyed_) return;
    if (delay > 0) {
        // With a delay of 2 at time 10, the object goes in the first destroyMarked() at time 12 or
        // later.
        delayedDestroy_.push_back({object, time_.time + delay});
        return;
    }
    markedDestroy_.push_back(object);
}

void World::destroy(Component* component) {
    if (component && !component->destroyed_) markedComponents_.push_back(component);
}

void World::destroyImmediate(GameObject* object) {
    // The hooks have run when this returns, but the memory is kept until the frame ends.
    if (object && !object->destroyed_) destroyNow(object);
}

void World::destroyMarked() {
    for (auto it = delayedDestroy_.begin(); it != delayedDestroy_.end();) {
        if (time_.time >= it->at) {
            markedDestroy_.push_back(it->object);
            it = delayedDestroy_.erase(it);
        } else {
            ++it;
        }
    }
    // Destroying may mark more; keep going until nothing is left.
    while (!markedDestroy_.empty() || !markedComponents_.empty()) {
        std::vector<Component*> comps;
        // The swap leaves hooks an empty list to append to while this one is walked.
        comps.swap(markedComponents_);
        for (Component* c : comps) {
            if (c->destroyed_) continue;
            // onDisable() answers an earlier onEnable(), and onDestroy() an earlier awake(); a
            // component that never woke gets neither.
            hookDisable(c);
            if (c->awoken_) c->onDestroy();
            c->destroyed_ = true;
            hierarchyChanged();
            routines_.stopAll(c);
            auto& list = c->owner_->components_;
            // The waiting lists hold plain pointers, so they must drop this one before the erase
            // below frees the component.
            std::erase_if(pendingStart_, [&](Component* p) { return p == c; });
            std::erase_if(pendingWake_, [&](Component* p) { return p == c; });
            list.erase(
                std::find_if(list.begin(), list.end(),
                             [&](const std::unique_ptr<Component>& u) { return u.get() == c; }));
        }
        std::vector<GameObject*> objs;
        objs.swap(markedDestroy_);
        for (GameObject* g : objs) {
            // An object may have been freed already as a child of another marked one.
            bool alive =
                std::any_of(objects_.begin(), objects_.end(),
                            [&](const std::unique_ptr<GameObject>& u) { return u.get() == g; });
            if (alive && !g->destroyed_) destroyNow(g);
        }
    }
}

void World::destroyNow(GameObject* object) {
    // Hooks first for the whole subtree, then free it.
    std::vector<GameObject*> subtree;
    std::function<void(GameObject*)> gather = [&](GameObject* g) {
        subtree.push_back(g);
        for (Transform* c : g->transform().children()) gather(&c->gameObject());
    };
    gather(object);
    // The whole subtree is flagged before any hook runs, so a hook that asks to destroy a relative
    // finds it flagged and the request is ignored.
    for (GameObject* g : subtree) g->destroyed_ = true;
    hierarchyChanged();
    for (GameObject* g : subtree) {
        for (auto& c : g->components_) {
            if (c->destroyed_) continue;
            hookDisable(c.get());
            if (c->awoken_) c->onDestroy();
            c->destroyed_ = true;
            routines_.stopAll(c.get());
        }
    }
    // These lists hold plain pointers too, and find their dead entries by the flags set above.
    std::erase_if(pendingStart_, [&](Component* c) { return c->owner_->destroyed_; });
    std::erase_if(pendingWake_, [&](Component* c) { return c->owner_->destroyed_; });
    std::erase_if(delayedDestroy_, [&](const DelayedDestroy& d) { return d.object->destroyed_; });
    // Only the top of the subtree has to be unlinked; everything below goes with it.
    if (object->transform().parent()) {
        object->transform_.detach();
    } else if (object->scene_) {
        auto& roots = object->scene_->roots;
        auto it = std::find(roots.begin(), roots.end(), object);
        if (it != roots.end()) roots.erase(it);
    }
    for (GameObject* g : subtree) g->transform_.children_.clear();
    // Freed at the end of the frame: a hook that destroyed it at once may still be running, and
    // the frame's lists of components may still point into it.
    auto dead =
        std::stable_partition(objects_.begin(), objects_.end(),
                              [](const std::unique_ptr<GameObject>& u) { return !u->destroyed_; });
    std::move(dead, objects_.end(), std::back_inserter(freedAtFrameEnd_));
    objects_.erase(dead, objects_.end());
}

// ---- lifecycle

void World::componentAdded(Component* c) {
    if (c->owner_->isTemplate_) return;
    hierarchyChanged();
    if (constructionDepth_ > 0) {
        pendingWake_.push_back(c);
        return;
    }
    wake(c);
}

void World::wake(Component* c) {
    // A component skipped because its object is inactive gets its turn from activeChanged() once
    // the object is switched on.
    if (c->destroyed_ || c->owner_->isTemplate_ || !c->owner_->activeInHierarchy()) return;
    Scope scope(*this);
    if (!c->awoken_) {
        // Set before the hook, so a wake() reached from inside awake() cannot call it a second
        // time.
        c->awoken_ = true;
        c->awake();
        if (!c->started_) pendingStart_.push_back(c);
    }
    // Checked afresh, because awake() may have disabled the component or deactivated its object.
    // enableCalled_ keeps onEnable() and onDisable() in strict alternation.
    if (c->enabled_ && !c->enableCalled_ && !c->destroyed_ && c->owner_->activeInHierarchy()) {
        c->enableCalled_ = true;
        c->onEnable();
    }
}

void World::hookDisable(Component* c) {
    if (!c->enableCalled_) return;
    c->enableCalled_ = false;
    c->onDisable();
}

void World::activeChanged(GameObject* object, bool wasActive) {
    hierarchyChanged();
    bool now = object->activeInHierarchy();
    // Only a change of the effective state counts: switching on a child below an inactive parent
    // runs no hooks.
    if (now == wasActive || object->isTemplate_) return;
    // Collected before any hook runs, because a hook may change the very tree being walked.
    std::vector<Component*> comps;
    std::function<void(GameObject*)> gather = [&](GameObject* g) {
        if (!g->active_) return;  // an inactive child stays inactive either way
        for (auto& c : g->components_) comps.push_back(c.get());
        for (Transform* t : g->transform().children()) gather(&t->gameObject());
    };
    // The object itself counts even when it was the one switched off.
    for (auto& c : object->components_) comps.push_back(c.get());
    for (Transform* t : object->transform().children()) gather(&t->gameObject());
    for (Component* c : comps) {
        // wake() tests the active state again at that time, so an object switched off in the
        // meantime stays asleep.
        if (constructionDepth_ > 0 && !c->awoken_) {
            // Woken when construction closes.
            if (std::find(pendingWake_.begin(), pendingWake_.end(), c) == pendingWake_.end())
                pendingWake_.push_back(c);
            continue;
        }
        if (now) {
            wake(c);
        } else {
            // Stopped for good: switching the object on again does not bring its routines back.
            routines_.stopAll(c);
            hookDisable(c);
        }
    }
}

void World::enabledChanged(Component* c) {
    // Before awake() the flag is merely stored; wake() reads it later.
    if (!c->awoken_ || c->owner_->isTemplate_) return;
    // Unlike deactivating the object, disabling a component leaves its routines running.
    if (c->enabled_)
        wake(c);
    else
        hookDisable(c);
}

void World::runStarts() {
    // Components made by a start hook start in the same pass.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        // Inactive or disabled components stay in the list and start in the first frame that finds
        // them active.
        if (c->started_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        c->start();
    }
    std::erase_if(pendingStart_, [](Component* c) { return c->started_ || c->destroyed_; });
}

void World::gatherComponents(bool includeInactive, std::vector<Component*>& out) const {
    std::function<void(GameObject*)> visit = [&](GameObject* g) {
        // As in find(), an inactive object hides everything below it, so its own flag suffices.
        if ((!includeInactive && !g->active_) || g->destroyed_) return;
        for (auto& c : g->components_)
            if (!c->destroyed_) out.push_back(c.get());
        for (Transform* t : g->transform().children()) visit(&t->gameObject());
    };
    forEachRoot(visit);
}

// Runs a frame hook on every started, active and enabled component. The list is the one of the
// frame's start; while the hierarchy stays as it was, its objects are known to be active.
void World::runHook(void (Component::*hook)()) {
    auto live = index_.all(false);
    std::uint64_t version = index_.version();
    for (Component* c : *live) {
        // Read afresh for each component, since an earlier hook in this pass may have disabled it
        // or destroyed its object.
        if (!c->started_ || !c->enabled_ || c->destroyed_) continue;
        if (index_.version() != version && !c->isActiveAndEnabled()) continue;
        (c->*hook)();
    }
}

}  // namespace engine
