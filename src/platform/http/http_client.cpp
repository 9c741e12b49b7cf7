/*
 * Runs HTTP GETs on one worker thread through a curl multi handle. get() files the callback under
 * a fresh id and queues the request; the worker moves it into a Transfer, drives it, and queues a
 * Finished with the same id, which poll() matches back to the callback. Only the queues and the
 * stop flag are shared, under the worker's mutex; the callback map has no lock, so get() and
 * poll() belong on one thread.
 */
#include "platform/http/http_client.h"

#include <curl/curl.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace engine::http {
namespace {

struct Request {
    std::uint64_t id;
    std::string url;
    std::chrono::milliseconds timeout;
};

struct Finished {
    std::uint64_t id;
    Response response;
};

// One request in flight on the worker, owning its curl handle and what has arrived so far.
struct Transfer {
    explicit Transfer(const Request& request) : id(request.id), easy(curl_easy_init()) {}
    ~Transfer() { curl_easy_cleanup(easy); }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    std::uint64_t id;
    CURL* easy;
    std::string body;
    std::string statusLine;
    char errorText[CURL_ERROR_SIZE] = {};
};

// Curl may deliver a body in many pieces, so each is appended; returning any other count than was
// received would abort the transfer.
size_t onBody(char* data, size_t size, size_t count, void* transfer) {
    static_cast<Transfer*>(transfer)->body.append(data, size * count);
    return size * count;
}

// Keeps the last status line, which after redirects is the final answer's.
size_t onHeader(char* data, size_t size, size_t count, void* transfer) {
    // Header data is not null-terminated, so the view takes its length from the arguments.
    std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
        static_cast<Transfer*>(transfer)->statusLine = line;
    }
    return size * count;
}

// Curl keeps the addresses of the Transfer and its error buffer, so the Transfer must stay put
// until its handle is cleaned up.
void configure(Transfer& t, const Request& request) {
    curl_easy_setopt(t.easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(t.easy, CURLOPT_PRIVATE, &t);
    // Keeps curl from using signals for timeouts, which is unsuitable in a multi-threaded process.
    curl_easy_setopt(t.easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(t.easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(t.easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(t.easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(t.easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(t.easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
    curl_easy_setopt(t.easy, CURLOPT_USERAGENT, "Oddboards");
    curl_easy_setopt(t.easy, CURLOPT_ERRORBUFFER, t.errorText);
    curl_easy_setopt(t.easy, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(t.easy, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(t.easy, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(t.easy, CURLOPT_HEADERDATA, &t);
}

// Sorts the outcome three ways: a curl failure, an HTTP status of 400 or more, or success. A 404
// gives ok false, the status line as error and an empty body, since the body is moved over only on
// success.
Response responseOf(Transfer& t, CURLcode result) {
    Response r;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
    if (result != CURLE_OK) {
        r.error = curl_easy_strerror(result);
        if (t.errorText[0] != '\0') r.error += std::string(": ") + t.errorText;
    } else if (r.status >= 400) {
        r.error = t.statusLine.empty() ? "HTTP error " + std::to_string(r.status) : t.statusLine;
    } else {
        r.ok = true;
        r.body = std::move(t.body);
    }
    return r;
}

// Curl's global setup is per process, so later clients skip it.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

// The worker thread and the two queues it shares with the main thread.
class HttpClient::Worker {
public:
    Worker() : multi_(curl_multi_init()), thread_([this] { run(); }) {}

    // The flag is set under the lock and the wakeup cuts a running poll short. Only after the join
    // may this thread touch the transfers; each handle leaves the multi handle before either is
    // cleaned up.
    ~Worker() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        curl_multi_wakeup(multi_);
        thread_.join();
        for (auto& t : transfers_) curl_multi_remove_handle(multi_, t->easy);
        transfers_.clear();
        curl_multi_cleanup(multi_);
    }

    void start(Request request) {
        {
            std::lock_guard lock(mutex_);
            incoming_.push_back(std::move(request));
        }
        // A wakeup sent while the worker is not polling makes its next poll return at once, so a
        // new request is not left waiting.
        curl_multi_wakeup(multi_);
    }

    std::vector<Finished> takeFinished() {
        std::lock_guard lock(mutex_);
        return std::exchange(finished_, {});
    }

    bool waitForFinished(std::chrono::milliseconds limit, std::size_t count) {
        std::unique_lock lock(mutex_);
        // Counts results not yet taken, so it returns immediately if enough are already there, and
        // false if the limit passes first.
        return changed_.wait_for(lock, limit, [&] { return finished_.size() >= count; });
    }

private:
    void run() {
        while (true) {
            std::vector<Request> fresh;
            {
                std::lock_guard lock(mutex_);
                if (stopping_) return;
                // Swapping empties the queue in one step, so the lock is not held during network
                // work.
                fresh.swap(incoming_);
            }
            for (const auto& request : fresh) begin(request);
            int running = 0;
            curl_multi_perform(multi_, &running);
            collectDone();
            // Sleeps until socket activity, a wakeup or at most 1000 ms.
            curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
        }
    }

    void begin(const Request& request) {
        auto transfer = std::make_unique<Transfer>(request);
        configure(*transfer, request);
        curl_multi_add_handle(multi_, transfer->easy);
        // Moving the unique_ptr leaves the Transfer itself in place, so the pointers given to curl
        // stay valid.
        transfers_.push_back(std::move(transfer));
    }

    void collectDone() {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &t);
            // Copied now because removing the handle below invalidates the message.
            CURLcode result = message->data.result;
            Finished done{t->id, responseOf(*t, result)};
            curl_multi_remove_handle(multi_, t->easy);
            // Frees the Transfer and its easy handle; t dangles from here, which is why the result
            // was built first.
            std::erase_if(transfers_, [t](const auto& owned) { return owned.get() == t; });
            {
                std::lock_guard lock(mutex_);
                finished_.push_back(std::move(done));
            }
            changed_.notify_all();
        }
    }

    CURLM* multi_;
    std::vector<std::unique_ptr<Transfer>> transfers_;  // worker thread only
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Request> incoming_;
    std::vector<Finished> finished_;
    bool stopping_ = false;
    std::thread thread_;  // last, so everything above exists before it runs
};

HttpClient::HttpClient() {
    initCurlOnce();
    worker_ = std::make_unique<Worker>();
}

HttpClient::~HttpClient() {
    *alive_ = false;
}

void HttpClient::get(const std::string& url, Callback done) {
    std::uint64_t id = ++lastId_;
    callbacks_.emplace(id, std::move(done));
    worker_->start(Request{id, url, timeout_});
}

void HttpClient::poll() {
    // This copy of the flag outlives the client, so it can still be read after a callback has
    // destroyed it.
    std::shared_ptr<bool> alive = alive_;
    for (auto& finished : worker_->takeFinished()) {
        auto it = callbacks_.find(finished.id);
        if (it == callbacks_.end()) continue;
        // The entry is taken out before the call, so the callback may start new requests, and
        // pending() no longer counts this one.
        Callback callback = std::move(it->second);
        callbacks_.erase(it);
        if (callback) callback(finished.response);
        if (!*alive) return;  // the callback destroyed this client; the rest are dropped
    }
}

bool HttpClient::waitForFinished(std::chrono::milliseconds limit, std::size_t count) {
    return worker_->waitForFinished(limit, count);
}

}  // namespace engine::http
