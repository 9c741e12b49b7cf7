// The login screen of the menu scene: log in, quick registration, registration, account deletion
// and log-out against the server's account service. A successful login makes the account the
// logged-in user and raises OnLogin, which the scene binds to the switch to the main menu.
#pragma once

#include <string>

#include "online/pending_reply.h"
#include "online/user.h"
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace engine {
class Button;
class InputField;
class Label;
class Panel;
}  // namespace engine

namespace online {

class MenuLogin : public engine::Component {
public:
    // Where the last successful login is kept on the device.
    static constexpr const char* kLastUserNameKey = "LastUserName";
    static constexpr const char* kLastPasswordKey = "LastPassword";
    // Shown when a request is made before the client is connected.
    static constexpr const char* kNotConnected = "未连接到服务器";
    // The labels below panel_autoRegister that show a quick registration's result.
    static constexpr const char* kAutoUserNameLabel = "txt_autoUserName";
    static constexpr const char* kAutoPasswordLabel = "txt_autoPassword";
    static constexpr const char* kAutoNameLabel = "txt_autoName";

    engine::InputField* input_userName = nullptr;
    engine::InputField* input_password = nullptr;
    engine::Button* btn_login = nullptr;
    engine::Button* btn_exitLogin = nullptr;
    engine::Button* btn_delete_delete = nullptr;
    // Raised after a successful login, and at once when the screen starts with a user logged in.
    engine::Event<> OnLogin;
    engine::Panel* panel_register = nullptr;
    engine::Panel* panel_login = nullptr;
    engine::Panel* panel_autoRegister = nullptr;
    engine::InputField* input_register_userName = nullptr;
    engine::InputField* input_register_password = nullptr;
    engine::InputField* input_register_name = nullptr;
    engine::Button* btn_register_register = nullptr;
    engine::Button* btn_autoRegister = nullptr;
    engine::Panel* panel_info = nullptr;
    engine::Panel* panel_delete = nullptr;
    engine::InputField* input_delete_userName = nullptr;
    engine::InputField* input_delete_password = nullptr;
    engine::Panel* panel_deleteConfirm = nullptr;
    // Shows the state of the connection to the server.
    engine::Label* txt_connectionState = nullptr;
    // A request is outstanding: the request buttons do nothing.
    bool isWaitingServer = false;

    // Shows the message panel with info, unchanged.
    void ShowInfo(const std::string& info);

protected:
    void start() override;
    void update() override;
    void onDisable() override;
    void onDestroy() override;

private:
    void Login();
    void AutoRegister();
    void Register();
    void AskDelete();
    void ConfirmDelete();
    void ExitLogin();
    // The account manager to send a request through, or null (with a message when the client
    // is not connected yet); the screen stays as it was.
    DBManager* requestChannel();

    void LoginReply(bool success, const std::string& info, const User& user);
    void AutoRegisterReply(bool success, const std::string& userName, const std::string& password);
    void ResultReply(bool success, const std::string& info);
    // Ends the outstanding request: the buttons act again and its subscription is removed.
    void replied();
    void fillStoredLogin();
    void rememberLogin();

    PendingReply pending_;
};

}  // namespace online
