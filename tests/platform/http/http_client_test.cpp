// HTTP GET against a real server on loopback: answers, errors, time limits and shutdown.
#include "platform/http/http_client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/http/loopback_http_server.h"

namespace engine::http {
namespace {

using testing::LoopbackHttpServer;
using testing::Reply;
using namespace std::chrono_literals;

// Runs HttpClient against a server with four fixed routes. get() returns without calling back; the
// callbacks run later, from poll() on the test's own thread. pollUntil() alternates
// waitForFinished() and poll() as a frame loop would, and the tests then compare what the
// callbacks collected. The notice mixes multi-byte characters with a line break, so a body that is
// re-encoded or cut would not match.
const std::string kNotice = "公告：今晚 22:00 维护。\n第二行 ✓";

LoopbackHttpServer makeServer() {
    // Returning the braced temporary builds the server directly in the caller's variable. That is
    // needed because the type can be neither copied nor moved, and its thread keeps using `this`.
    return LoopbackHttpServer({
        {"/message.txt", Reply{200, "OK", kNotice}},
        {"/empty.txt", Reply{200, "OK", ""}},
        {"/broken", Reply{500, "Internal Server Error", "boom"}},
        {"/silent", Reply{200, "OK", "", true}},
    });
}

// Polls like a frame loop until `done` holds, waiting on the worker between frames; bounded.
bool pollUntil(HttpClient& client, const std::function<bool()>& done) {
    // With waits of 25 ms, 400 rounds come to about ten seconds. The result of the wait is
    // ignored, since a wait that ran out only leads to another round.
    for (int frame = 0; frame < 400 && !done(); ++frame) {
        client.waitForFinished(25ms);
        client.poll();
    }
    // Asks once more, so a condition met by the last poll still counts.
    return done();
}

// One request and the response it should get. A status of 0 marks a request that never got an HTTP
// answer, and errorFragment needs to be only a part of the error text.
struct Case {
    const char* what;
    std::string url;
    bool ok;
    long status;
    std::string body;
    std::string errorFragment;
};

TEST(HttpClient, DeliversBodiesAndErrorsInALaterPoll) {
    auto server = makeServer();
    const std::string refused =
        "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::closedPort()) + "/message.txt";
    const Case cases[] = {
        {"UTF-8 Chinese text", server.url("/message.txt"), true, 200, kNotice, ""},
        {"empty file", server.url("/empty.txt"), true, 200, "", ""},
        {"missing file", server.url("/nothing.txt"), false, 404, "", "HTTP/1.1 404 Not Found"},
        {"server error", server.url("/broken"), false, 500, "", "500 Internal Server Error"},
        {"connection refused", refused, false, 0, "", "Couldn't connect"},
        {"not an HTTP address", "file:///etc/hostname", false, 0, "", "Unsupported protocol"},
    };
    HttpClient client;
    // Both vectors get their full size first because each callback writes to its own index. The
    // optional tells a missing callback from an empty response, and the counters would show a
    // result delivered twice.
    std::vector<std::optional<Response>> got(std::size(cases));
    std::vector<int> calls(std::size(cases), 0);
    for (size_t i = 0; i < std::size(cases); ++i)
        client.get(cases[i].url, [&, i](const Response& r) {
            got[i] = r;
            ++calls[i];
        });
    EXPECT_EQ(client.pending(), std::size(cases));
    EXPECT_EQ(std::count(calls.begin(), calls.end(), 0), std::ssize(cases));  // never inside get()

    ASSERT_TRUE(pollUntil(client, [&] { return client.pending() == 0; }));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        ASSERT_TRUE(got[i]) << c.what;
        EXPECT_EQ(calls[i], 1) << c.what;
        EXPECT_EQ(got[i]->ok, c.ok) << c.what;
        EXPECT_EQ(got[i]->status, c.status) << c.what;
        // The server does send "no such file" with the 404 and "boom" with the 500, yet the client
        // is expected to hand over an empty body for both.
        EXPECT_EQ(got[i]->body, c.body) << c.what;
        EXPECT_NE(got[i]->error.find(c.errorFragment), std::string::npos)
            << c.what << ": " << got[i]->error;
        // An error text is present exactly when the request failed, and an HTTP error status
        // counts as a failure.
        EXPECT_EQ(got[i]->error.empty(), c.ok) << c.what;
    }
}

TEST(HttpClient, AServerThatNeverAnswersRunsIntoTheTimeout) {
    auto server = makeServer();
    HttpClient client;
    // Set before get(), and far below the ten seconds or so that pollUntil() allows, so the
    // client's own limit is what ends the request.
    client.setTimeout(200ms);
    std::optional<Response> got;
    client.get(server.url("/silent"), [&](const Response& r) { got = r; });
    ASSERT_TRUE(pollUntil(client, [&] { return got.has_value(); }));
    EXPECT_FALSE(got->ok);
    EXPECT_NE(got->error.find("Timeout"), std::string::npos) << got->error;
}

TEST(HttpClient, ACallbackMayStartAnotherRequest) {
    auto server = makeServer();
    HttpClient client;
    std::vector<std::string> bodies;
    client.get(server.url("/empty.txt"), [&](const Response&) {
        // This get() runs while poll() is delivering the outer result, so the client must accept
        // new requests in the middle of a delivery.
        client.get(server.url("/message.txt"),
                   [&](const Response& r) { bodies.push_back(r.body); });
    });
    ASSERT_TRUE(pollUntil(client, [&] { return !bodies.empty(); }));
    EXPECT_EQ(bodies, std::vector<std::string>{kNotice});
}

TEST(HttpClient, NoCallbackRunsAfterDestruction) {
    auto server = makeServer();
    int calls = 0;
    {
        // One request hangs on the server, one finishes but is never polled.
        HttpClient client;
        client.get(server.url("/silent"), [&](const Response&) { ++calls; });
        client.get(server.url("/empty.txt"), [&](const Response&) { ++calls; });
        ASSERT_TRUE(client.waitForFinished(10s));
    }
    EXPECT_EQ(calls, 0);

    // A callback that destroys its client stops the delivery of the other finished results.
    auto owner = std::make_unique<HttpClient>();
    for (int i = 0; i < 2; ++i)
        owner->get(server.url("/empty.txt"), [&](const Response&) {
            ++calls;
            // Deletes the client while its poll() is still on the stack, so poll() must not touch
            // its members after this callback returns.
            owner.reset();
        });
    // Waits for two finished results, so that the single poll() below has a second callback to
    // withhold.
    ASSERT_TRUE(owner->waitForFinished(10s, 2));
    owner->poll();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(owner, nullptr);
}

}  // namespace
}  // namespace engine::http
