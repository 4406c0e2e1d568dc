#pragma once
// A bare HTTP/1.1 server on 127.0.0.1 for tests, one thread per connection, so a route that
// never answers does not hold up the others. What each path answers is the test's: a handler
// gets the connection and the requested path, and the server closes the connection after it.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace cstest {

class LocalHttpServer {
public:
    using Handler = void (*)(LocalHttpServer& server, int fd, const std::string& path);

    explicit LocalHttpServer(Handler handler) : _handler(handler) {
        _listenFd = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(_listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        _port = BindLoopback(_listenFd);
        listen(_listenFd, 16);
        _thread = std::thread([this] { AcceptLoop(); });
    }
    ~LocalHttpServer() {
        _stop = true;
        _thread.join();
        close(_listenFd);
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // Binds to an ephemeral loopback port and returns it (-1 when binding fails).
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
    int HangsAccepted() const { return _hangsAccepted; }
    int HangsClosedByClient() const { return _hangsClosed; }

    // ---- for handlers
    static void Send(int fd, const std::string& data) {
        size_t sent = 0;
        while (sent < data.size()) {
            ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<size_t>(n);
        }
    }
    static std::string Reply(const std::string& status, const std::string& body, const std::string& extraHeaders = "") {
        return "HTTP/1.1 " + status + "\r\n" + extraHeaders + "Content-Length: " + std::to_string(body.size()) +
               "\r\nConnection: close\r\n\r\n" + body;
    }
    // Never answers; only notes whether the client hangs up before the test ends.
    void Hang(int fd) {
        ++_hangsAccepted;
        char buf[256];
        while (WaitReadable(fd)) {
            if (recv(fd, buf, sizeof buf, 0) <= 0) {
                ++_hangsClosed;
                break;
            }
        }
    }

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
        _handler(*this, fd, path);
        shutdown(fd, SHUT_WR);
        close(fd);
    }

    Handler _handler;
    int _listenFd = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    std::atomic<int> _hangsAccepted{0};
    std::atomic<int> _hangsClosed{0};
    std::thread _thread;
};

} // namespace cstest
