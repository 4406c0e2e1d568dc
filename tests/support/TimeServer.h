#pragma once
// A time service on 127.0.0.1 for tests: routes answering a number, a fraction, garbage, an
// empty body, an error page, or nothing at all.
#include <string>
#include "support/LocalHttpServer.h"

namespace cstest {

class TimeServer : public LocalHttpServer {
public:
    TimeServer() : LocalHttpServer(&Route) {}

private:
    static void Route(LocalHttpServer& server, int fd, const std::string& path) {
        auto text = [](const std::string& status, const std::string& body) {
            return Reply(status, body, "Content-Type: text/plain\r\n");
        };
        if (path == "/int") Send(fd, text("200 OK", "1700000000"));
        else if (path == "/frac") Send(fd, text("200 OK", "1700000000.75"));
        else if (path == "/spaced") Send(fd, text("200 OK", " 1700000000\r\n"));
        else if (path == "/garbage") Send(fd, text("200 OK", "garbage"));
        else if (path == "/empty") Send(fd, text("200 OK", ""));
        else if (path == "/zero") Send(fd, text("200 OK", "0"));
        else if (path == "/before2020") Send(fd, text("200 OK", "1500000000"));
        else if (path == "/year10000") Send(fd, text("200 OK", "253402300800"));
        else if (path == "/int64max") Send(fd, text("200 OK", "9223372036854775807"));
        // A number in the body of an error page: only the status can reject it.
        else if (path == "/error") Send(fd, text("500 Internal Server Error", "1700000000"));
        else if (path == "/hang") server.Hang(fd);
        else Send(fd, text("404 Not Found", "<html>not here</html>"));
    }
};

} // namespace cstest
