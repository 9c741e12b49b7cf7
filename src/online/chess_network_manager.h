// The role component of the start-up scene: whether this process serves or plays, and where
// the server is. It starts the network in that role.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/component.h"

namespace online {

class ChessNetworkManager : public engine::Component {
public:
    // True makes the process the server; set in the start-up scene only.
    bool server = false;
    // The server's address (a client connects to it; a server binds to it).
    std::string address = "127.0.0.1";
    std::uint16_t port = 7777;
    // Server: its data folder (database, certificate and key). Client: the file it verifies
    // the server's certificate against.
    std::string dataFolder;
    std::string caFile;

protected:
    void start() override;
};

}  // namespace online
