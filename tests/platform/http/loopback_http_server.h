// A tiny HTTP/1.1 server on 127.0.0.1 for the HTTP tests: fixed replies by path, one connection
// at a time, and paths that accept a request and never answer it.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace engine::http::testing {

// Serves fixed replies from one background thread. The constructor binds a port, reads back its
// number and starts serve(), which waits in readable() for a connection and lets answer() read one
// request and reply before the next accept. The destructor writes a byte into a pipe that
// readable() watches beside the socket, which wakes the thread even while a client is idle. It
// joins the thread before closing the descriptors the thread uses.
struct Reply {
    int status = 200;
    std::string reason = "OK";
    std::string body;
    bool silent = false;  // keep the connection open and never answer
};

class LoopbackHttpServer {
public:
    explicit LoopbackHttpServer(std::map<std::string, Reply> routes) : routes_(std::move(routes)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // Port 0 lets the system pick a free port, so test runs side by side do not collide;
        // getsockname() below tells which one it was.
        sockaddr_in address = loopback(0);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 16);
        socklen_t size = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        if (::pipe(wake_) != 0) wake_[0] = wake_[1] = -1;
        // Started last, because serve() uses the listener and the pipe at once.
        thread_ = std::thread([this] { serve(); });
    }

    ~LoopbackHttpServer() {
        char stop = 's';
        if (::write(wake_[1], &stop, 1) != 1) stopping_ = true;
        thread_.join();
        // After the join no other thread touches held_, so it needs no lock.
        for (int fd : held_) ::close(fd);
        ::close(listener_);
        ::close(wake_[0]);
        ::close(wake_[1]);
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    // A port on which nothing listens: bound once for a free number, then closed again.
    static int closedPort() {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = loopback(0);
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t size = sizeof address;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
        ::close(fd);
        return ntohs(address.sin_port);
    }

private:
    static sockaddr_in loopback(int port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        // Binding to the loopback address keeps the server out of reach of other hosts. Port and
        // address are both stored in network byte order.
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }

    // Waits for fd to be readable; false when the server is asked to stop first.
    bool readable(int fd) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        while (!stopping_) {
            // A failed poll(), for example one interrupted by a signal, is simply tried again.
            if (::poll(fds, 2, -1) < 0) continue;
            // The pipe is checked first, so a stop wins over a socket that is ready at the same
            // moment. Any event on the socket counts as readable, a hang-up included; recv() then
            // reports the end.
            if (fds[1].revents != 0)
                stopping_ = true;
            else if (fds[0].revents != 0)
                return true;
        }
        return false;
    }

    void serve() {
        while (readable(listener_)) {
            int client = ::accept(listener_, nullptr, nullptr);
            if (client >= 0) answer(client);
        }
    }

    void answer(int client) {
        std::string request;
        char buffer[4096];
        // The request may arrive in several pieces, so it is collected until the blank line that
        // ends the headers. A client that closes early, or a stop, leaves it incomplete.
        while (request.find("\r\n\r\n") == std::string::npos && readable(client)) {
            ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            request.append(buffer, static_cast<size_t>(n));
        }
        // For "GET /message.txt HTTP/1.1" start is 4 and the next space is at 16, which gives the
        // 12 characters of the path. Without a space, npos + 1 wraps to 0 and the whole text
        // becomes the path.
        size_t start = request.find(' ') + 1;
        std::string path = request.substr(start, request.find(' ', start) - start);
        auto it = routes_.find(path);
        Reply reply = it != routes_.end() ? it->second : Reply{404, "Not Found", "no such file"};
        if (reply.silent) {
            // Closing the socket would tell the client that no answer is coming, so it stays open
            // until the destructor runs.
            held_.push_back(client);
            return;
        }
        // Content-Length counts bytes, which is what size() gives for UTF-8 text. "Connection:
        // close" matches the close after this one reply.
        std::string text = "HTTP/1.1 " + std::to_string(reply.status) + " " + reply.reason +
                           "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " +
                           std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n" +
                           reply.body;
        for (size_t sent = 0; sent < text.size();) {
            // send() may take only part of the text, hence the loop. MSG_NOSIGNAL turns writing to
            // a client that has gone into an error result instead of a SIGPIPE, which would end
            // the test process.
            ssize_t n = ::send(client, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        ::close(client);
    }

    std::map<std::string, Reply> routes_;
    int listener_ = -1;
    int port_ = 0;
    // The server thread polls the read end, [0]; the destructor writes to [1].
    int wake_[2] = {-1, -1};
    // Atomic because both the server thread and the destructor may set it.
    std::atomic<bool> stopping_ = false;
    std::vector<int> held_;  // server thread only, closed after it ends
    std::thread thread_;
};

}  // namespace engine::http::testing
