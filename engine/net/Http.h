#pragma once
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace engine {

// Time-outs of 0 or less are taken as the defaults, and none is longer than ten minutes.
struct HttpOptions {
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 10000;
    // A reply larger than this fails the request instead of growing memory without bound.
    size_t maxBodyBytes = 1 << 20;
};

struct HttpResult {
    // True when the transfer completed, whatever the HTTP status. On failure status is 0 and body is empty.
    bool ok = false;
    long status = 0;
    std::string body;
    std::string error;

    bool Succeeded() const { return ok && status >= 200 && status <= 299; }
};

// One GET in flight. Shared between the caller, the transfer thread and the queued completion.
// IsDone, Result and Cancel are main-thread calls.
class HttpRequest {
    // Only Http creates requests; the key keeps the constructor usable by make_shared.
    struct Key {
        explicit Key() = default;
    };
    friend class Http;

public:
    HttpRequest(Key, std::string url, HttpOptions options, std::function<void(const HttpResult&)> onDone);
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // True once the completion has run on the main thread (never inside Get, even for instant failures).
    bool IsDone() const { return _done; }
    // Meaningful once IsDone().
    const HttpResult& Result() const { return _result; }
    // Aborts the transfer. The request still becomes done (ok=false, error "cancelled"), but the
    // callback is not called: whoever cancels has stopped listening. No effect once done.
    void Cancel();

private:
    bool StopRequested() const { return _cancelled.load() || _abandoned.load(); }
    void Wake();
    void Complete(HttpResult result);

    // Read by the transfer thread; fixed at creation.
    const std::string _url;
    const HttpOptions _options;

    // Main thread only.
    std::function<void(const HttpResult&)> _onDone;
    HttpResult _result;
    bool _done = false;

    std::atomic<bool> _cancelled{false};
    std::atomic<bool> _abandoned{false}; // set by Shutdown: abort and deliver nothing
    std::atomic<bool> _finished{false};  // the transfer thread has nothing left to do

    // Lets Cancel/Shutdown interrupt the transfer thread's wait; null outside the transfer.
    std::mutex _wakeMutex;
    void* _multi = nullptr;

    friend struct HttpTransfer;
};

class Http {
public:
    // Starts a GET on a worker thread. The completion (result stored, then onDone) runs on the main
    // thread from MainThread::Drain, in a later frame. Only http:// and https:// URLs are accepted.
    static std::shared_ptr<HttpRequest> Get(const std::string& url, HttpOptions options = {},
                                            std::function<void(const HttpResult&)> onDone = {});
    // Starts loading libcurl and its TLS stack (15-20 ms) on a thread of its own, for a run that
    // will make requests: the first one then finds it ready. Without it, the first transfer's
    // thread loads it.
    static void Prepare();
    // Aborts every transfer and joins their threads. Aborted requests never complete. Requests may be
    // started again afterwards.
    static void Shutdown();
};

} // namespace engine
