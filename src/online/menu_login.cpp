/*
 * Runs the login screen as one request at a time against the account manager. A request leaves at
 * once if isWaitingServer is set, checks any input, gets a manager from requestChannel, sets the
 * flag, arms pending_ with a reply handler and only then calls the server. The handler shows or
 * stores the outcome and ends in replied, which clears the flag and the subscription together.
 * Logging out stands outside this cycle, since it waits for no answer. The input fields must be
 * assigned before start runs.
 */
#include "online/menu_login.h"

#include <functional>

#include "framework/language_dic.h"
#include "online/account_name.h"
#include "online/client_connection.h"
#include "online/client_stores.h"
#include "online/local_user.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/ui/widgets.h"

namespace online {

namespace {

constexpr int kMenuScene = 1;

// A null panel, a missing object or an object without a Label all give null, which setText then
// skips.
engine::Label* labelBelow(engine::Panel* panel, const char* name) {
    engine::GameObject* object = panel ? panel->gameObject().findDescendant(name) : nullptr;
    return object ? object->getComponent<engine::Label>() : nullptr;
}

void setText(engine::Label* label, const std::string& text) {
    if (label) label->text = text;
}

void wire(engine::Button* button, std::function<void()> action) {
    if (button) button->onClick.subscribe(std::move(action));
}

// The account manager, or null with a log line when this world has none to send through.
DBManager* accounts() {
    DBManager* db = DBManager::Instance();
    if (!db) engine::Log::error("MenuLogin", "no account manager in this world: request not sent");
    return db;
}

}  // namespace

void MenuLogin::start() {
    if (!LocalUser::localUser()) fillStoredLogin();
    wire(btn_login, [this] { Login(); });
    wire(btn_autoRegister, [this] { AutoRegister(); });
    wire(btn_register_register, [this] { Register(); });
    wire(btn_exitLogin, [this] { ExitLogin(); });
    // The confirm button has no field of its own, so it is looked up below the panel. This relies
    // on buildLoginPanels creating it before the cancel button.
    if (panel_deleteConfirm)
        wire(panel_deleteConfirm->gameObject().getComponentInChildren<engine::Button>(true),
             [this] { ConfirmDelete(); });
    wire(btn_delete_delete, [this] { AskDelete(); });
    // Raised last, because the scene's listener swaps this screen for the menu, whose log-out
    // button must be wired by then.
    if (LocalUser::localUser()) OnLogin.raise();
}

void MenuLogin::update() {
    if (txt_connectionState)
        txt_connectionState->text =
            framework::LanguageDic::CurrentText(menuStateName(ConnectionState()));
}

DBManager* MenuLogin::requestChannel() {
    if (RequestWouldBeLost()) {
        engine::Log::info("MenuLogin", "request not sent: the client is not connected yet");
        ShowInfo(framework::LanguageDic::CurrentText(kNotConnected));
        return nullptr;
    }
    return accounts();
}

void MenuLogin::onDisable() {
    pending_.disarm();
    // The disarmed reply can no longer call replied, so without this reset a screen disabled in
    // mid-request would come back with dead request buttons.
    isWaitingServer = false;
}

void MenuLogin::onDestroy() {
    pending_.disarm();
}

void MenuLogin::fillStoredLogin() {
    ClientStores& stores = ClientStores::current();
    input_userName->setTextWithoutNotify(stores.preferences().getString(kLastUserNameKey));
    // With no stored password the field stays empty, and Login does nothing until one is typed.
    input_password->setTextWithoutNotify(stores.credentials().load(kLastPasswordKey).value_or(""));
}

void MenuLogin::rememberLogin() {
    ClientStores& stores = ClientStores::current();
    stores.preferences().setString(kLastUserNameKey, input_userName->text);
    // A store that cannot keep the password has said so itself, once.
    stores.credentials().save(kLastPasswordKey, input_password->text);
}

void MenuLogin::Login() {
    if (isWaitingServer) return;
    const std::string userName = input_userName->text;
    const std::string password = input_password->text;
    if (userName.empty() || password.empty()) return;
    DBManager* db = requestChannel();
    if (!db) return;
    isWaitingServer = true;
    // Subscribing before sending means that the reply cannot arrive without a handler.
    pending_.arm(*db, db->LoginCallback,
                 [this](bool success, const std::string& info, const User& user) {
                     LoginReply(success, info, user);
                 });
    db->TryLoginServerRpc(LocalClientId(), userName, password);
}

void MenuLogin::LoginReply(bool success, const std::string& info, const User& user) {
    if (success) {
        // Set before the event, so that listeners of OnLogin already find the user in LocalUser.
        LocalUser::setLocalUser(user);
        OnLogin.raise();
        rememberLogin();
    } else {
        ShowInfo(info);
    }
    // Runs after a refusal too, so the player can try again.
    replied();
}

void MenuLogin::AutoRegister() {
    if (isWaitingServer) return;
    DBManager* db = requestChannel();
    if (!db) return;
    isWaitingServer = true;
    pending_.arm(*db, db->AutoRegisterCallback,
                 [this](bool success, const std::string& userName, const std::string& password) {
                     AutoRegisterReply(success, userName, password);
                 });
    db->AutoRegisterServerRpc(LocalClientId());
}

void MenuLogin::AutoRegisterReply(bool success, const std::string& userName,
                                  const std::string& password) {
    if (success) {
        panel_autoRegister->show();
        panel_login->hide();
        setText(labelBelow(panel_autoRegister, kAutoUserNameLabel), userName);
        // The nickname label shows the user name as well, the only name this reply carries.
        setText(labelBelow(panel_autoRegister, kAutoNameLabel), userName);
        setText(labelBelow(panel_autoRegister, kAutoPasswordLabel), password);
        // The login form is filled in so that the player can go back and log in without typing the
        // new pair.
        input_userName->setTextWithoutNotify(userName);
        input_password->setTextWithoutNotify(password);
    }
    replied();
}

void MenuLogin::Register() {
    if (isWaitingServer) return;
    const std::string userName = input_register_userName->text;
    const std::string password = input_register_password->text;
    const std::string name = input_register_name->text;
    if (userName.empty() || password.empty() || name.empty()) return;
    // Both names pass the same length check before anything is sent, so a refusal here leaves
    // isWaitingServer unset.
    if (nameTooLong(userName) || nameTooLong(name)) {
        ShowInfo(kNameTooLong);
        return;
    }
    DBManager* db = requestChannel();
    if (!db) return;
    isWaitingServer = true;
    pending_.arm(*db, db->RegisterCallback,
                 [this](bool success, const std::string& info) { ResultReply(success, info); });
    db->TryRegisterServerRpc(LocalClientId(), userName, password, name);
}

// Sends nothing. ConfirmDelete relies on the check made here, as it does not test the fields for
// empty text itself.
void MenuLogin::AskDelete() {
    if (input_delete_userName->text.empty() || input_delete_password->text.empty()) return;
    panel_deleteConfirm->show();
}

void MenuLogin::ConfirmDelete() {
    if (isWaitingServer) return;
    DBManager* db = requestChannel();
    if (!db) return;
    // Hidden only once there is a manager to send through, so an unsent request leaves the
    // question open for another try.
    panel_deleteConfirm->hide();
    isWaitingServer = true;
    pending_.arm(*db, db->DeleteCallback,
                 [this](bool success, const std::string& info) { ResultReply(success, info); });
    db->DeleteUserServerRpc(LocalClientId(), input_delete_userName->text,
                            input_delete_password->text);
}

// Registration and deletion replies: the server's text is the whole answer.
void MenuLogin::ResultReply(bool, const std::string& info) {
    ShowInfo(info);
    replied();
}

void MenuLogin::replied() {
    isWaitingServer = false;
    pending_.disarm();
}

void MenuLogin::ExitLogin() {
    // Uses accounts rather than requestChannel: a missing connection shows no message, and the
    // local log-out goes ahead even without a manager.
    if (DBManager* db = accounts()) db->ExitLoginServerRpc(LocalClientId());
    // Cleared before the scene loads, or start would find a user there and go straight to the main
    // menu.
    LocalUser::setLocalUser(std::nullopt);
    world().loadScene(kMenuScene);
}

void MenuLogin::ShowInfo(const std::string& info) {
    panel_info->show();
    setText(panel_info->gameObject().getComponentInChildren<engine::Label>(true), info);
}

}  // namespace online
