// Asynchronous HTTP GET: requests run on a worker thread through libcurl and their results are
// handed to callbacks on the main thread in a later poll(), so a slow server never stalls a frame.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

namespace engine::http {

struct Response {
    bool ok = false;
    long status = 0;    // the HTTP status, 0 when no answer came
    std::string body;   // the body exactly as received
    std::string error;  // what went wrong (connection, protocol or HTTP error) when not ok
};

class HttpClient {
public:
    using Callback = std::function<void(const Response&)>;

    HttpClient();
    // Stops the worker at once; unfinished requests and undelivered results are dropped, so no
    // callback runs after destruction.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The limit on a whole request, for requests started from now on.
    void setTimeout(std::chrono::milliseconds limit) { timeout_ = limit; }

    // Starts a GET; `done` runs in a later poll(), never inside this call.
    void get(const std::string& url, Callback done);

    // Runs the callbacks of the requests finished since the last poll; called once a frame.
    void poll();

    // Blocks until `count` finished results wait for poll() or the limit passes; for tests and
    // scripts, never for a frame.
    bool waitForFinished(std::chrono::milliseconds limit, std::size_t count = 1);

    // Requests started whose callbacks have not run yet.
    std::size_t pending() const { return callbacks_.size(); }

private:
    class Worker;

    std::unique_ptr<Worker> worker_;
    std::unordered_map<std::uint64_t, Callback> callbacks_;
    std::uint64_t lastId_ = 0;
    std::chrono::milliseconds timeout_{30000};
    // Cleared by the destructor, so poll() notices when a callback destroyed this client.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine::http
