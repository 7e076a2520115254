// HTTP GETs against a small server on 127.0.0.1 that the test runs itself.
#include "platform/device/HttpClient.h"
#include "tests/support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <map>

namespace th {
namespace {
using test::LoopbackServer;

// Carries the response together with the id of the thread that ran the callback, so a test can
// check both.
struct Outcome {
    HttpResponse Response;
    std::thread::id Thread;
};

// Issues one GET and waits (bounded) for its completion.
Outcome Fetch(HttpClient& i_Client, const std::string& i_Url,
              std::chrono::milliseconds i_Timeout = HttpClient::k_DefaultTimeout) {
    // The callback holds this local by reference, so the function must not return before the
    // callback has run.
    std::promise<Outcome> done;
    auto future = done.get_future();
    i_Client.Get(
        i_Url,
        [&done](HttpResponse r) {
            done.set_value({std::move(r), std::this_thread::get_id()});
        },
        i_Timeout);
    if (future.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        ADD_FAILURE() << "no completion for " << i_Url;
        std::abort(); // the callback still references this frame
    }
    return future.get();
}

// The explicit length carries the body past the embedded NUL, where a plain C string would end, so
// a client that cut bodies there would fail the comparison.
const std::string k_Binary("bytes\0\xff\x01 of a body", 19);

TEST(HttpClient, ResponsesArriveOnTheWorkerThread) {
    LoopbackServer server({{"/hello", LoopbackServer::Response(200, k_Binary)},
                           {"/missing", LoopbackServer::Response(404, "nope")},
                           {"/moved", LoopbackServer::Response(302, "", "Location: /hello\r\n")}});
    HttpClient client;
    struct Case {
        const char* Path;
        long Status;
        std::string Body;
        bool Ok;
    };
    // A 404 is a completed exchange: its body arrives and Error stays empty, yet Ok is false. The
    // redirect is followed, so /moved reports the final 200 with the body of /hello. Asking for
    // /hello again shows the client still works after both.
    for (const Case& c : {Case{"/hello", 200, k_Binary, true}, Case{"/missing", 404, "nope", false},
                          Case{"/moved", 200, k_Binary, true}, Case{"/hello", 200, k_Binary, true}}) {
        SCOPED_TRACE(c.Path);
        const Outcome o = Fetch(client, server.Url(c.Path));
        EXPECT_NE(o.Thread, std::this_thread::get_id());
        EXPECT_EQ(o.Response.Status, c.Status);
        EXPECT_EQ(o.Response.BodyText(), c.Body);
        EXPECT_EQ(o.Response.Error, "");
        EXPECT_EQ(o.Response.Ok(), c.Ok);
    }
}

TEST(HttpClient, FailuresCarryAnErrorText) {
    // A port that was just free and is closed again: connection refused.
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // The port is still zero from the zeroed address, which lets the system pick a free one;
    // getsockname then reads it back for the URL.
    ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    close(s);
    LoopbackServer server(std::map<std::string, std::string>{{"/silent", ""}});

    HttpClient client;
    for (const std::string& url :
         {"http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/", server.Url("/silent"),
          std::string("file:///etc/hostname"), std::string("not a url")}) {
        SCOPED_TRACE(url);
        // The short limit keeps the server that never answers from holding up the test.
        const Outcome o = Fetch(client, url, std::chrono::milliseconds(300));
        // Without an HTTP answer the status stays 0, and the reason is found in Error. This holds
        // alike for a refused connection, a timeout, a scheme that is not HTTP and text that is no
        // URL.
        EXPECT_EQ(o.Response.Status, 0);
        EXPECT_FALSE(o.Response.Error.empty());
        EXPECT_FALSE(o.Response.Ok());
        EXPECT_TRUE(o.Response.Body.empty());
    }
}

TEST(HttpClient, DestructionCompletesEveryRequestAsCancelled) {
    LoopbackServer server(std::map<std::string, std::string>{{"/silent", ""}});
    std::vector<HttpResponse> results;
    std::mutex mutex;
    {
        // The inner scope destroys the client while its requests are pending. Their 60 second
        // limit is far off, so a completion can come only from the destructor. The results and the
        // mutex are declared outside, so they outlive any callback.
        HttpClient client;
        for (int i = 0; i < 3; ++i)
            client.Get(
                server.Url("/silent"),
                [&](HttpResponse r) {
                    // Callbacks run on a client thread, not on the one that owns the vector.
                    std::lock_guard lock(mutex);
                    results.push_back(std::move(r));
                },
                std::chrono::seconds(60));
    }
    // Read without the lock, which relies on the destructor having finished every callback before
    // it returned.
    ASSERT_EQ(results.size(), 3u);
    for (const HttpResponse& r : results) {
        EXPECT_EQ(r.Error, "cancelled");
        EXPECT_FALSE(r.Ok());
    }
}

} // namespace
} // namespace th
