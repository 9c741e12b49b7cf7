// A client World that shows the menu scene with no server: the network managers in the kept
// scene (their calls are recorded by the outbox, nothing is connected), stores in memory and in
// a fresh folder, and a driver that clicks and types as a person would.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "online/chess_message_manager.h"
#include "online/chess_room_manager.h"
#include "online/client_stores.h"
#include "online/db_manager.h"
#include "online/local_user.h"
#include "online/menu_scene.h"
#include "online/outbox.h"
#include "platform/core/clock.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/store/credential_store.h"
#include "platform/store/preference_store.h"
#include "platform/testing/driver.h"
#include "platform/ui/widgets.h"

namespace menutest {

// A folder of its own under the system's temporary folder, removed with the object.
class TempFolder {
public:
    TempFolder() {
        static int count = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("oddboards-menu-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Puts memory and temporary-folder stores into a client world before its menu starts; returns
// the credential store for checks.
inline engine::store::MemoryCredentialStore* injectStores(engine::World& world,
                                                          const std::filesystem::path& folder) {
    auto& stores = world.service<online::ClientStores>();
    stores.setPreferences(std::make_unique<engine::store::PreferenceStore>(folder));
    auto credentials = std::make_unique<engine::store::MemoryCredentialStore>();
    auto* kept = credentials.get();
    stores.setCredentials(std::move(credentials));
    return kept;
}

// The widget of type W on the object of that name, shown or not; null when there is none.
template <typename W>
W* widget(engine::World& world, const std::string& name) {
    engine::GameObject* object = world.find(name, true);
    return object ? object->getComponent<W>() : nullptr;
}

inline bool shown(engine::World& world, const std::string& name) {
    engine::GameObject* object = world.find(name, true);
    return object && object->activeInHierarchy();
}

inline std::string labelText(engine::World& world, const std::string& name) {
    auto* label = widget<engine::Label>(world, name);
    return label ? label->text : "<no label " + name + ">";
}

class MenuWorld {
public:
    explicit MenuWorld(std::optional<online::User> loggedIn = std::nullopt,
                       online::MenuSceneSettings settings = {}) {
        engine::World::Scope scope(world);
        credentials = injectStores(world, folder.path());
        engine::GameObject* managers = world.createObject("NetworkManagers");
        managers->addComponent<online::ChessRoomManager>();
        managers->addComponent<online::ChessMessageManager>();
        managers->addComponent<online::DBManager>();
        online::LocalUser::setLocalUser(std::move(loggedIn));
        world.registerScene(1, "Menu",
                            [settings](engine::World& w) { online::BuildMenuScene(w, settings); });
        world.loadScene(1);
        driver.frames(2);
    }

    std::vector<std::string> sent() { return world.service<online::Outbox>().names(); }

    TempFolder folder;
    engine::World world{std::make_unique<engine::ManualClock>()};
    engine::testing::Driver driver{world};
    engine::store::MemoryCredentialStore* credentials = nullptr;
};

}  // namespace menutest
