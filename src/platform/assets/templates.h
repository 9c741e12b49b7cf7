// Object templates registered by name or folder path ("HighLight", "LoopChinesePiece/黑车"),
// instantiated by that name; a copy keeps the template's name (the last part of its path).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace engine {

class GameObject;
class World;

class Templates {
public:
    using Builder = std::function<void(GameObject& root)>;

    explicit Templates(World& world) : world_(world) {}

    // Registers (or replaces) the template at `path`; `builder` fills a fresh root object.
    void add(std::string path, Builder builder);
    bool has(std::string_view path) const;

    // A new object built from the template, under `parent` at a world pose; nullptr (and a log
    // line) when no template has that path. Its components wake after the builder has run.
    GameObject* instantiate(std::string_view path, GameObject* parent = nullptr,
                            Vec3 position = Vec3(0), Quat rotation = Quat(1, 0, 0, 0));
    // The template objects of a folder (inert: their components can be read, never run).
    std::vector<GameObject*> loadAll(std::string_view folder);
    GameObject* load(std::string_view path);

private:
    GameObject* prototype(const std::string& path);

    World& world_;
    std::map<std::string, Builder, std::less<>> builders_;
    std::vector<std::string> order_;
    std::map<std::string, GameObject*, std::less<>> prototypes_;
};

}  // namespace engine
