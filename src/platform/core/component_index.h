// The components of the loaded scene and the kept objects in hierarchy order, by type. A frame
// reads these lists many times (frame hooks, pointer routing, drawing, cameras); they are built
// again only after the hierarchy has changed, so a still scene costs no walk of its tree.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

class Component;

class ComponentIndex {
public:
    template <typename T>
    using List = std::shared_ptr<const std::vector<T*>>;
    // Appends the live components of the hierarchy, inactive objects' ones only when asked for.
    using Gather = std::function<void(bool includeInactive, std::vector<Component*>& out)>;

    explicit ComponentIndex(Gather gather) : gather_(std::move(gather)) {}

    // Objects, components, activity, parents or sibling order changed somewhere.
    void invalidate() { ++version_; }
    std::uint64_t version() const { return version_; }

    // Every live component; a list handed out stays as it was when the hierarchy changes.
    List<Component> all(bool includeInactive) { return ofType<Component>(includeInactive); }

    // The components that are a T, in hierarchy order.
    template <typename T>
    List<T> ofType(bool includeInactive) {
        Entry& e = entries_[{std::type_index(typeid(T)), includeInactive}];
        if (!e.list || e.version != version_) e = {version_, build<T>(includeInactive)};
        return std::static_pointer_cast<const std::vector<T*>>(e.list);
    }

private:
    struct Entry {
        std::uint64_t version = 0;
        std::shared_ptr<const void> list;
    };

    template <typename T>
    std::shared_ptr<const void> build(bool includeInactive) {
        auto list = std::make_shared<std::vector<T*>>();
        if constexpr (std::is_same_v<T, Component>) {
            gather_(includeInactive, *list);
        } else {
            for (Component* c : *all(includeInactive))
                if (T* t = dynamic_cast<T*>(c)) list->push_back(t);
        }
        return list;
    }

    Gather gather_;
    std::uint64_t version_ = 1;
    std::map<std::pair<std::type_index, bool>, Entry> entries_;
};

}  // namespace engine
