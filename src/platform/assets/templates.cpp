/*
 * Keeps builder functions by path and runs them to make objects. instantiate() runs the builder
 * anew for each copy, while load() and loadAll() share one cached object per path, built on first
 * request. Registration order is kept separately because the builder map sorts by path.
 */
#include "platform/assets/templates.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/world.h"

namespace engine {
namespace {

std::string leafName(std::string_view path) {
    auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

void Templates::add(std::string path, Builder builder) {
    // Tested before the builder is stored, so a replaced template keeps its first place in the
    // order. Dropping the cached prototype makes the next load use the new builder.
    if (!builders_.count(path)) order_.push_back(path);
    prototypes_.erase(path);
    builders_[path] = std::move(builder);
}

bool Templates::has(std::string_view path) const {
    return builders_.find(path) != builders_.end();
}

GameObject* Templates::instantiate(std::string_view path, GameObject* parent, Vec3 position,
                                   Quat rotation) {
    auto it = builders_.find(path);
    if (it == builders_.end()) {
        Log::errorf("assets", "no template named {}", path);
        return nullptr;
    }
    // Stays in scope until the return, so it spans both the builder and the placing.
    World::Construction building(world_);
    GameObject* root = world_.createObject(leafName(path), parent);
    // Built at the origin like its prototype, then placed: the pose asked for is the one it gets.
    it->second(*root);
    root->transform().setPosition(position);
    root->transform().setRotation(rotation);
    return root;
}

GameObject* Templates::prototype(const std::string& path) {
    auto found = prototypes_.find(path);
    if (found != prototypes_.end()) return found->second;
    GameObject* proto = world_.createTemplateObject(leafName(path));
    // Callers pass registered paths only, as at() throws for others.
    builders_.at(path)(*proto);
    prototypes_[path] = proto;
    return proto;
}

std::vector<GameObject*> Templates::loadAll(std::string_view folder) {
    // The slash keeps "Loop" from matching "LoopChinesePiece/黑车"; deeper subfolders do match.
    std::string prefix = std::string(folder) + "/";
    std::vector<GameObject*> out;
    for (const std::string& path : order_)
        if (path.rfind(prefix, 0) == 0) out.push_back(prototype(path));
    return out;
}

GameObject* Templates::load(std::string_view path) {
    if (!has(path)) {
        Log::errorf("assets", "no template named {}", path);
        return nullptr;
    }
    return prototype(std::string(path));
}

}  // namespace engine
