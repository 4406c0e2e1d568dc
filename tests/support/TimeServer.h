#pragma once
// A time service on 127.0.0.1 for tests: routes answering a number, a fraction, garbage, an
// empty body, an error page, or nothing at all.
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

// A time service on 127.0.0.1: one thread per connection, so a route that never answers does
// not hold up the others.
class TimeServer {
public:
    TimeServer() {
        _listenFd = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(_listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        bind(_listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        getsockname(_listenFd, reinterpret_cast<sockaddr*>(&addr), &len);
        _port = ntohs(addr.sin_port);
        listen(_listenFd, 16);
        _thread = std::thread([this] { AcceptLoop(); });
    }
    ~TimeServer() {
        _stop = true;
        _thread.join();
        close(_listenFd);
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }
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

    static std::string Reply(const std::string& status, const std::string& body) {
        return "HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\nContent-Length: " +
               std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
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

        if (path == "/int") Send(fd, Reply("200 OK", "1700000000"));
        else if (path == "/frac") Send(fd, Reply("200 OK", "1700000000.75"));
        else if (path == "/spaced") Send(fd, Reply("200 OK", " 1700000000\r\n"));
        else if (path == "/garbage") Send(fd, Reply("200 OK", "garbage"));
        else if (path == "/empty") Send(fd, Reply("200 OK", ""));
        else if (path == "/zero") Send(fd, Reply("200 OK", "0"));
        // A number in the body of an error page: only the status can reject it.
        else if (path == "/error") Send(fd, Reply("500 Internal Server Error", "1700000000"));
        else if (path == "/hang") {
            ++_hangsAccepted;
            while (WaitReadable(fd)) {
                if (recv(fd, buf, sizeof buf, 0) <= 0) {
                    ++_hangsClosed;
                    break;
                }
            }
        } else Send(fd, Reply("404 Not Found", "<html>not here</html>"));
        shutdown(fd, SHUT_WR);
        close(fd);
    }

    int _listenFd = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    std::atomic<int> _hangsAccepted{0};
    std::atomic<int> _hangsClosed{0};
    std::thread _thread;
};

} // namespace cstest
