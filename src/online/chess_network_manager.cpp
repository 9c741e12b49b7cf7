/*
 * Starts the process as server or client and connects the networked managers to the network. A
 * server loads its settings, starts listening and opens the database, and asks the world to quit
 * if either of the last two fails. A client sets the display language, tries to connect and goes
 * on to the menu whatever the result. Both roles pass through bringUp after the network start, and
 * later disconnects are handed to the account service and the room manager.
 */
#include "online/chess_network_manager.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

#include "framework/display_language.h"
#include "online/account_service.h"
#include "online/chess_message_manager.h"
#include "online/chess_room_manager.h"
#include "online/db_manager.h"
#include "online/outbox.h"
#include "online/server_calls.h"
#include "online/server_settings_file.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/net/network_service.h"

namespace online {
namespace {

constexpr const char* kModule = "network";
constexpr int kMenuScene = 1;
constexpr int kServerFrameRate = 60;

// The locale's parts in lower case: "zh-Hans-SG.UTF-8" gives zh, hans, sg.
std::vector<std::string> localeParts(std::string_view locale) {
    // A missing character is found at npos, so the smaller position is the first separator
    // present, or the whole text when there is none.
    locale = locale.substr(0, std::min(locale.find('.'), locale.find('@')));
    // Starts with one empty part, so front() is valid even for an empty locale.
    std::vector<std::string> parts(1);
    for (char c : locale) {
        if (c == '_' || c == '-')
            parts.emplace_back();
        else
            parts.back() += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return parts;
}

}  // namespace

bool ChessNetworkManager::IsSimplifiedChinese(std::string_view locale) {
    std::vector<std::string> parts = localeParts(locale);
    if (parts.front() != "zh") return false;
    auto has = [&](std::string_view part) {
        return std::find(parts.begin() + 1, parts.end(), part) != parts.end();
    };
    // The script outranks the region: "zh-Hant-CN" is not simplified, "zh_CN" is by its region,
    // and a bare "zh" is not.
    if (has("hans")) return true;
    if (has("hant")) return false;
    return has("cn") || has("sg");
}

void ChessNetworkManager::start() {
    // The disconnect handler captures this object, which must stay alive after the menu scene
    // replaces the first one.
    world().dontDestroyOnLoad(&gameObject());
    engine::net::Network& network = world().service<engine::net::NetworkService>().network();
    network_ = &network;
    disconnected_ = network.onClientDisconnected.subscribe(
        [this](engine::net::ClientId id) { OnConnectionEvent(id); });
    if (server) {
        ServerSettingsFile file = ServerSettingsFile::load(dataFolder);
        // The component's cost replaces whatever the loaded settings hold, and must do so before
        // bringUp passes them on.
        file.accounts.hashCost = hashCost;
        // The managers are brought up only if the network started, so a failed start leaves the
        // database unopened.
        if (!startServer(network, file) || !bringUp(network, &file.accounts)) {
            engine::Log::error(kModule, "the server cannot serve; stopping");
            world().requestQuit();
        }
        return;
    }
    startClient(network);
    // The result can be ignored: without server settings bringUp has no failing path.
    bringUp(network, nullptr);
    OnClientStart();
}

void ChessNetworkManager::onDestroy() {
    // A null network means start never ran and nothing was subscribed.
    if (!network_) return;
    network_->onServerStarted.unsubscribe(serverStarted_);
    network_->onClientDisconnected.unsubscribe(disconnected_);
}

bool ChessNetworkManager::startServer(engine::net::Network& network,
                                      const ServerSettingsFile& file) {
    // Subscribed before the network starts, so an event raised during the start is still logged.
    serverStarted_ =
        network.onServerStarted.subscribe([] { engine::Log::info(kModule, "Server Start!"); });
    std::error_code ec;
    // The error_code form does not throw, and a folder that already exists is no error.
    std::filesystem::create_directories(dataFolder, ec);
    engine::net::ServerSettings settings;
    settings.bindAddress = address;
    settings.dataFolder = dataFolder;
    settings.certificateFile = file.certificateFile;
    settings.keyFile = file.keyFile;
    bool started = network.startServer(port, settings);
    world().mutableTime().targetFrameRate = kServerFrameRate;
    return started;
}

void ChessNetworkManager::startClient(engine::net::Network& network) {
    framework::DisplayLanguage::current().setCn(
        IsSimplifiedChinese(world().service<engine::Input>().systemLanguage()));
    engine::net::ClientSettings settings;
    settings.caFile = caFile;
    // A client that cannot start stays offline; the menu shows it as not connected.
    network.startClient(address, port, settings);
}

bool ChessNetworkManager::bringUp(engine::net::Network& network,
                                  const AccountSettings* serverSettings) {
    // Accounts come first, because the room manager can serve only with the database opened here.
    DBManager* accounts = DBManager::Instance();
    if (accounts) {
        accounts->AttachNetwork(network);
        // The database exists only where the account manager's copy of the role flag is set.
        if (serverSettings && accounts->isServer &&
            !accounts->MakeSureServerUserTableExist(dataFolder, *serverSettings))
            return false;
    }
    if (ChessRoomManager* rooms = ChessRoomManager::Instance()) {
        rooms->AttachNetwork(network);
        if (accounts && accounts->Database())
            rooms->StartServing(*accounts->Database(), accounts->Logins(), *accounts->Pool());
    }
    if (ChessMessageManager* relay = ChessMessageManager::Instance()) relay->AttachNetwork(network);
    // Runs once the managers have attached, and does not depend on any of them being present.
    if (!serverSettings) world().service<ServerCalls>().connect(world().service<Outbox>(), network);
    return true;
}

void ChessNetworkManager::OnClientStart() {
    engine::Log::info(kModule, "Client Start");
    world().loadScene(kMenuScene);
}

void ChessNetworkManager::OnConnectionEvent(engine::net::ClientId disconnected) {
    // The service is tested as well as the manager, since an account manager can exist without
    // one; the room manager is told either way.
    if (DBManager* accounts = DBManager::Instance(); accounts && accounts->Service())
        accounts->Service()->ConnectionClosed(disconnected);
    if (ChessRoomManager* rooms = ChessRoomManager::Instance())
        rooms->ClientDisConnected(disconnected);
}

}  // namespace online
