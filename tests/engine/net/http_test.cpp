#include "engine/core/MainThread.h"
#include "engine/net/Http.h"

#include <gtest/gtest.h>
#include "support/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace engine;
using namespace std::chrono_literals;

namespace {

// Random bytes with an embedded NUL, the body of "/garbage" and "/stream".
const std::string& Garbage() {
    static const std::string garbage = [] {
        std::string g;
        std::mt19937 rng(1234);
        for (int i = 0; i < 4096; ++i) g.push_back(static_cast<char>(rng() & 0xFF));
        g[0] = '\0'; // make sure an embedded NUL is part of the check
        return g;
    }();
    return garbage;
}

// The HTTP client's server: plain answers, redirects, hangs and replies that are not HTTP.
class TestServer : public cstest::LocalHttpServer {
public:
    TestServer() : LocalHttpServer(&Route) {}
    const std::string& Garbage() const { return ::Garbage(); }

private:
    static void Route(LocalHttpServer& server, int fd, const std::string& path) {
        if (path == "/ok") {
            Send(fd, Reply("200 OK", "1700000000"));
        } else if (path == "/hang") {
            server.Hang(fd);
        } else if (path == "/garbage") {
            Send(fd, Reply("200 OK", ::Garbage(), "Content-Type: application/octet-stream\r\n"));
        } else if (path == "/stream") {
            // No Content-Length: the size is only known as bytes arrive.
            Send(fd, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + ::Garbage());
        } else if (path == "/notHttp") {
            static const char reply[] = "\x16\x03\x01 this is not an HTTP reply\r\n\r\n\x01\x02";
            Send(fd, std::string(reply, sizeof reply - 1));
        } else if (path.rfind("/redirect/", 0) == 0) {
            int left = std::stoi(path.substr(10));
            if (left == 0)
                Send(fd, Reply("200 OK", "1700000000"));
            else
                Send(fd, Reply("302 Found", "", "Location: /redirect/" + std::to_string(left - 1) + "\r\n"));
        } else if (path == "/toFtp") {
            // ftp is one of curl's default redirect targets, so only our own restriction stops this.
            Send(fd, Reply("302 Found", "", "Location: ftp://127.0.0.1:1/x\r\n"));
        } else {
            Send(fd, Reply("404 Not Found", "not here"));
        }
    }
};

// Runs frames until pred holds; a bounded wait, not a timing check.
bool WaitUntil(const std::function<bool()>& pred, int maxWallMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxWallMs);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

bool WaitDone(const std::shared_ptr<HttpRequest>& req, int maxWallMs = 3000) {
    return WaitUntil(
        [&] {
            MainThread::Drain();
            return req->IsDone();
        },
        maxWallMs);
}

bool Contains(const std::string& text, const std::string& part) {
    auto lower = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
        return s;
    };
    return lower(text).find(lower(part)) != std::string::npos;
}

class HttpTest : public ::testing::Test {
protected:
    void SetUp() override { MainThread::Clear(); }
    void TearDown() override {
        Http::Shutdown();
        MainThread::Clear();
    }

    TestServer _server;
};

HttpOptions Limit(size_t maxBodyBytes) {
    HttpOptions o;
    o.maxBodyBytes = maxBodyBytes;
    return o;
}

TEST_F(HttpTest, CompletedTransfersReportStatusAndExactBody) {
    const std::string& garbage = _server.Garbage();
    struct Case {
        std::string path;
        HttpOptions options;
        long status;
        std::string body;
        bool succeeded;
    };
    const std::vector<Case> cases = {
        {"/ok", {}, 200, "1700000000", true},
        {"/missing", {}, 404, "not here", false},
        {"/garbage", {}, 200, garbage, true},
        {"/garbage", Limit(garbage.size()), 200, garbage, true}, // a body exactly at the cap is fine
        {"/stream", Limit(garbage.size()), 200, garbage, true},
        {"/redirect/3", {}, 200, "1700000000", true}, // three hops is the most we follow
    };
    // All in flight at once, which also shows transfers do not hold one another up.
    std::vector<std::shared_ptr<HttpRequest>> requests;
    for (const auto& c : cases) requests.push_back(Http::Get(_server.Url(c.path), c.options));

    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].path);
        ASSERT_TRUE(WaitDone(requests[i]));
        const HttpResult& r = requests[i]->Result();
        EXPECT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.status, cases[i].status);
        EXPECT_EQ(r.body.size(), cases[i].body.size());
        EXPECT_TRUE(r.body == cases[i].body);
        EXPECT_EQ(r.Succeeded(), cases[i].succeeded);
        EXPECT_TRUE(r.error.empty()) << r.error;
    }
}

TEST_F(HttpTest, NetworkAndProtocolFailuresAreErrors) {
    // Bound but not listening: connecting is refused, and no other test can grab the port meanwhile.
    int closedFd = socket(AF_INET, SOCK_STREAM, 0);
    const int closedPort = TestServer::BindLoopback(closedFd);
    ASSERT_GT(closedPort, 0);

    HttpOptions quickTimeout;
    quickTimeout.totalTimeoutMs = 300;
    const size_t size = _server.Garbage().size();

    struct Case {
        std::string url;
        HttpOptions options;
        std::string errorMentions;
    };
    const std::vector<Case> cases = {
        {_server.Url("/hang"), quickTimeout, "timed out"},
        {_server.Url("/notHttp"), {}, ""},
        {"http://127.0.0.1:" + std::to_string(closedPort) + "/ok", {}, "connect"},
        {_server.Url("/garbage"), Limit(size - 1), "larger than"}, // announced size over the cap
        {_server.Url("/stream"), Limit(size - 1), "larger than"},  // found out while reading
        {_server.Url("/redirect/4"), {}, "redirect"},
        {_server.Url("/toFtp"), {}, "protocol"}, // a redirect may not leave http(s)
    };
    std::vector<std::shared_ptr<HttpRequest>> requests;
    for (const auto& c : cases) requests.push_back(Http::Get(c.url, c.options));

    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].url);
        ASSERT_TRUE(WaitDone(requests[i]));
        const HttpResult& r = requests[i]->Result();
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.Succeeded());
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(r.body.empty());
        EXPECT_FALSE(r.error.empty());
        EXPECT_TRUE(Contains(r.error, cases[i].errorMentions)) << r.error;
    }
    close(closedFd);
}

TEST_F(HttpTest, RejectedUrlsCompleteThroughTheQueue) {
    for (const std::string url : {"", "ftp://127.0.0.1/ok", "file:///etc/hostname", "127.0.0.1/ok", "http://"}) {
        SCOPED_TRACE(url);
        int calls = 0;
        auto req = Http::Get(url, {}, [&](const HttpResult& r) {
            ++calls;
            EXPECT_FALSE(r.ok);
        });
        EXPECT_FALSE(req->IsDone());
        EXPECT_EQ(calls, 0);
        MainThread::Drain();
        ASSERT_TRUE(req->IsDone());
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(req->Result().ok);
        EXPECT_FALSE(req->Result().error.empty());
    }
}

TEST_F(HttpTest, CallbackRunsOnceInsideDrainOnTheMainThread) {
    const auto mainId = std::this_thread::get_id();
    bool inDrain = false;
    int calls = 0;
    auto req = Http::Get(_server.Url("/ok"), {}, [&](const HttpResult& r) {
        ++calls;
        EXPECT_TRUE(inDrain);
        EXPECT_EQ(std::this_thread::get_id(), mainId);
        EXPECT_EQ(r.body, "1700000000");
    });

    // The transfer finishing on its thread must not be visible until the next frame drains it.
    ASSERT_TRUE(WaitUntil([] { return MainThread::Pending() > 0; }, 3000));
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(req->IsDone());

    inDrain = true;
    MainThread::Drain();
    inDrain = false;
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(req->IsDone());
    EXPECT_TRUE(req->Result().Succeeded());

    MainThread::Drain();
    req->Cancel(); // too late to matter
    MainThread::Drain();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(req->Result().Succeeded());
}

TEST_F(HttpTest, CancelAbortsAHangingTransferWithoutCallback) {
    HttpOptions patient;
    patient.totalTimeoutMs = 60000; // only the cancel can end this one within the wait
    int calls = 0;
    auto req = Http::Get(_server.Url("/hang"), patient, [&](const HttpResult&) { ++calls; });
    ASSERT_TRUE(WaitUntil([&] { return _server.HangsAccepted() == 1; }, 3000));

    req->Cancel();
    ASSERT_TRUE(WaitDone(req));
    EXPECT_FALSE(req->Result().ok);
    EXPECT_TRUE(Contains(req->Result().error, "cancel")) << req->Result().error;
    EXPECT_EQ(calls, 0);
    // The connection itself is dropped, not left open behind the request.
    EXPECT_TRUE(WaitUntil([&] { return _server.HangsClosedByClient() == 1; }, 3000));
}

TEST_F(HttpTest, CancelAfterTransferButBeforeDrainSuppressesCallback) {
    int calls = 0;
    auto req = Http::Get(_server.Url("/ok"), {}, [&](const HttpResult&) { ++calls; });
    ASSERT_TRUE(WaitUntil([] { return MainThread::Pending() > 0; }, 3000));
    req->Cancel();
    MainThread::Drain();
    ASSERT_TRUE(req->IsDone());
    EXPECT_FALSE(req->Result().ok);
    EXPECT_EQ(calls, 0);
}

// Loading curl ahead of time races the first request for it, may be asked for twice, and after a
// shutdown starts over; requests see none of it.
TEST_F(HttpTest, PreparingAheadChangesNothingARequestSees) {
    Http::Prepare();
    auto first = Http::Get(_server.Url("/ok"));
    Http::Prepare();
    ASSERT_TRUE(WaitDone(first));
    EXPECT_TRUE(first->Result().Succeeded()) << first->Result().error;
    EXPECT_EQ(first->Result().body, "1700000000");

    Http::Shutdown();
    Http::Prepare();
    auto second = Http::Get(_server.Url("/ok"));
    ASSERT_TRUE(WaitDone(second));
    EXPECT_TRUE(second->Result().Succeeded()) << second->Result().error;
}

TEST_F(HttpTest, ShutdownAbortsHangingTransfersAndAllowsNewOnes) {
    HttpOptions patient;
    patient.connectTimeoutMs = 30000;
    patient.totalTimeoutMs = 30000;
    int calls = 0;
    auto req = Http::Get(_server.Url("/hang"), patient, [&](const HttpResult&) { ++calls; });
    ASSERT_TRUE(WaitUntil([&] { return _server.HangsAccepted() == 1; }, 3000));

    const auto start = std::chrono::steady_clock::now();
    Http::Shutdown();
    const auto waited = std::chrono::steady_clock::now() - start;
    // Far below the request's own time-out: Shutdown aborted it rather than waiting it out.
    EXPECT_LT(waited, std::chrono::milliseconds(patient.totalTimeoutMs / 2));
    EXPECT_TRUE(WaitUntil([&] { return _server.HangsClosedByClient() == 1; }, 3000));

    // An aborted request never completes; nobody is left to hear about it.
    MainThread::Drain();
    EXPECT_FALSE(req->IsDone());
    EXPECT_EQ(calls, 0);

    auto again = Http::Get(_server.Url("/ok"));
    ASSERT_TRUE(WaitDone(again));
    EXPECT_TRUE(again->Result().Succeeded());
}

} // namespace
