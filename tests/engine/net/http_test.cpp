#include "engine/core/MainThread.h"
#include "engine/net/Http.h"

#include <gtest/gtest.h>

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

// Bare HTTP/1.1 server on 127.0.0.1 with one thread per connection, so a hanging reply does not
// hold up the others.
class TestServer {
public:
    TestServer() {
        _listenFd = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(_listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        _port = BindLoopback(_listenFd);
        listen(_listenFd, 16);

        std::mt19937 rng(1234);
        for (int i = 0; i < 4096; ++i) _garbage.push_back(static_cast<char>(rng() & 0xFF));
        _garbage[0] = '\0'; // make sure an embedded NUL is part of the check

        _thread = std::thread([this] { AcceptLoop(); });
    }

    ~TestServer() {
        _stop = true;
        _thread.join();
        close(_listenFd);
    }

    // Binds to an ephemeral loopback port and returns it.
    static int BindLoopback(int fd) {
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return -1;
        socklen_t len = sizeof addr;
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        return ntohs(addr.sin_port);
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }
    const std::string& Garbage() const { return _garbage; }
    int HangsAccepted() const { return _hangsAccepted; }
    int HangsClosedByClient() const { return _hangsClosed; }

private:
    void AcceptLoop() {
        std::vector<std::thread> handlers;
        while (!_stop) {
            pollfd p{_listenFd, POLLIN, 0};
            if (poll(&p, 1, 10) <= 0) continue;
            int fd = accept(_listenFd, nullptr, nullptr);
            if (fd >= 0) handlers.emplace_back([this, fd] { Handle(fd); });
        }
        for (auto& t : handlers) t.join();
    }

    // Waits for readable data or the end of the test; false when the test is over.
    bool WaitReadable(int fd) {
        while (!_stop) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 10) > 0) return true;
        }
        return false;
    }

    static void Send(int fd, const std::string& data) {
        size_t sent = 0;
        while (sent < data.size()) {
            ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<size_t>(n);
        }
    }

    static std::string Reply(const std::string& status, const std::string& body, const std::string& extra = "") {
        return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\nConnection: close\r\n" + extra + "\r\n" + body;
    }

    void Handle(int fd) {
        std::string request;
        char buf[1024];
        while (request.find("\r\n\r\n") == std::string::npos && WaitReadable(fd)) {
            ssize_t n = recv(fd, buf, sizeof buf, 0);
            if (n <= 0) break;
            request.append(buf, static_cast<size_t>(n));
        }
        std::string path;
        if (request.rfind("GET ", 0) == 0) path = request.substr(4, request.find(' ', 4) - 4);

        if (path == "/ok") {
            Send(fd, Reply("200 OK", "1700000000"));
        } else if (path == "/hang") {
            ++_hangsAccepted;
            // Never answer; only note whether the client hangs up before the test ends.
            while (WaitReadable(fd)) {
                if (recv(fd, buf, sizeof buf, 0) <= 0) {
                    ++_hangsClosed;
                    break;
                }
            }
        } else if (path == "/garbage") {
            Send(fd, Reply("200 OK", _garbage, "Content-Type: application/octet-stream\r\n"));
        } else if (path == "/stream") {
            // No Content-Length: the size is only known as bytes arrive.
            Send(fd, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + _garbage);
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
        shutdown(fd, SHUT_WR);
        close(fd);
    }

    int _listenFd = -1;
    int _port = 0;
    std::string _garbage;
    std::atomic<bool> _stop{false};
    std::atomic<int> _hangsAccepted{0};
    std::atomic<int> _hangsClosed{0};
    std::thread _thread;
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
