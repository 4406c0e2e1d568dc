#include "engine/net/Http.h"
#include "engine/net/HttpLimits.h"

// The browser build fetches through the page instead: HttpBrowser.cpp.
#ifndef __EMSCRIPTEN__

#include "engine/core/MainThread.h"
#include "engine/core/SharedLibrary.h"

// Calls go through a table loaded at run time; curl's type-checking macros would name the functions.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <algorithm>
#include <list>
#include <thread>
#include <utility>

namespace engine {

// Transfer-thread side of a request; a friend so the request's internals stay private.
struct HttpTransfer {
    static void Run(const std::shared_ptr<HttpRequest>& req);
    static HttpResult Perform(HttpRequest& req);
    static bool StopRequested(const HttpRequest& req) { return req.StopRequested(); }
    static void Abandon(HttpRequest& req) {
        req._abandoned = true;
        req.Wake();
    }
    static bool Finished(const HttpRequest& req) { return req._finished.load(); }
};

namespace {

HttpResult Failure(std::string error) {
    HttpResult r;
    r.error = std::move(error);
    return r;
}

// Transfers still owning a thread. Function-local so it is built after main starts and so destroyed
// before the namespace-scope state the threads use (the main-thread queue, curl's globals).
struct Registry {
    struct Entry {
        std::shared_ptr<HttpRequest> request;
        std::thread thread;
    };
    std::mutex mutex;
    std::list<Entry> entries;

    // Joins threads that have finished so a long session does not pile up dead handles.
    void Reap() {
        std::lock_guard lock(mutex);
        for (auto it = entries.begin(); it != entries.end();) {
            if (HttpTransfer::Finished(*it->request)) {
                it->thread.join();
                it = entries.erase(it);
            } else {
                ++it;
            }
        }
    }

    void AbandonAll() {
        std::list<Entry> taken;
        {
            std::lock_guard lock(mutex);
            taken.swap(entries);
        }
        for (auto& e : taken) HttpTransfer::Abandon(*e.request);
        for (auto& e : taken) e.thread.join();
    }

    // A missed Shutdown must not leave joinable threads behind (std::terminate) or running ones.
    ~Registry() { AbandonAll(); }
};

Registry& Threads() {
    static Registry registry;
    return registry;
}

// libcurl, with its TLS and name-resolution stack, loads with the first request: a run without
// network time never pays for it.
#define CS_CURL_FUNCTIONS(X)                                                                            \
    X(easy_cleanup) X(easy_getinfo) X(easy_init) X(easy_setopt) X(easy_strerror) X(global_init)             \
    X(multi_add_handle) X(multi_cleanup) X(multi_info_read) X(multi_init) X(multi_perform) X(multi_poll)    \
    X(multi_remove_handle) X(multi_strerror) X(multi_wakeup)

struct CurlApi {
#define CS_DECLARE(name) decltype(&curl_##name) name = nullptr;
    CS_CURL_FUNCTIONS(CS_DECLARE)
#undef CS_DECLARE
};

CurlApi& CurlTable() {
    static CurlApi api;
    return api;
}
// Filled by GlobalInit before any request reaches curl.
const CurlApi& Curl() { return CurlTable(); }

// Loads libcurl and starts it, once; an empty string when ready, else why not.
const std::string& GlobalInit() {
    static std::once_flag once;
    static std::string error;
    std::call_once(once, [] {
        static SharedLibrary lib({"libcurl.so.4", "libcurl-gnutls.so.4", "libcurl.so"}, SharedLibrary::Binding::Own);
        CurlApi& api = CurlTable();
#define CS_FIND(name) lib.Find("curl_" #name, api.name) &&
        const bool found = CS_CURL_FUNCTIONS(CS_FIND) true;
#undef CS_FIND
        if (!found) {
            error = lib.Error() + " (Debian: libcurl4)";
            api = CurlApi{};
            return;
        }
        if (CURLcode code = api.global_init(CURL_GLOBAL_DEFAULT); code != CURLE_OK)
            error = std::string("curl initialisation failed: ") + api.easy_strerror(code);
    });
    return error;
}

// The thread Prepare starts.
struct Preload {
    std::mutex mutex;
    std::thread thread;
    void Join() {
        std::lock_guard lock(mutex);
        if (thread.joinable()) thread.join();
    }
    ~Preload() { Join(); }
};

Preload& Preloader() {
    static Preload preload;
    return preload;
}

struct Sink {
    std::string* body;
    size_t limit;
    bool overflow = false;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const size_t n = size * count;
    if (n > sink->limit - std::min(sink->limit, sink->body->size())) {
        sink->overflow = true;
        return 0; // short write makes curl fail the transfer
    }
    sink->body->append(data, n);
    return n;
}

using httplimits::Bounded;

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return HttpTransfer::StopRequested(*static_cast<const HttpRequest*>(user)) ? 1 : 0;
}

} // namespace

HttpRequest::HttpRequest(Key, std::string url, HttpOptions options,
                         std::function<void(const HttpResult&)> onDone)
    : _url(std::move(url)), _options(options), _onDone(std::move(onDone)) {}

void HttpRequest::Cancel() {
    if (_done) return;
    _cancelled = true;
    Wake();
}

void HttpRequest::Wake() {
    std::lock_guard lock(_wakeMutex);
    if (_multi) Curl().multi_wakeup(static_cast<CURLM*>(_multi));
}

void HttpRequest::Complete(HttpResult result) {
    if (_done) return;
    _done = true;
    auto onDone = std::move(_onDone);
    _onDone = nullptr; // drop captures now rather than with the last handle
    if (_cancelled) {
        _result = Failure("cancelled");
        return;
    }
    _result = std::move(result);
    if (onDone) onDone(_result);
}

void HttpTransfer::Run(const std::shared_ptr<HttpRequest>& req) {
    HttpResult result = Perform(*req);
    // After Shutdown nobody is listening, and callbacks may capture objects already torn down.
    if (!req->_abandoned)
        MainThread::Post([req, result = std::move(result)]() mutable { req->Complete(std::move(result)); });
    req->_finished = true;
}

HttpResult HttpTransfer::Perform(HttpRequest& req) {
    if (StopRequested(req)) return Failure("cancelled");
    // Loaded here, on the transfer's thread: loading curl and the libraries it needs costs
    // about 15 ms, a dropped frame if the first request came from the main thread.
    if (const std::string& error = GlobalInit(); !error.empty()) return Failure(error);

    CURL* easy = Curl().easy_init();
    if (!easy) return Failure("could not create a curl handle");

    std::string body;
    Sink sink{&body, req._options.maxBodyBytes};
    char errorBuffer[CURL_ERROR_SIZE] = {};

    Curl().easy_setopt(easy, CURLOPT_URL, req._url.c_str());
    Curl().easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    Curl().easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
    // Worker threads must not rely on SIGALRM for DNS time-outs.
    Curl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    Curl().easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, req._options.connectTimeoutMs);
    Curl().easy_setopt(easy, CURLOPT_TIMEOUT_MS, req._options.totalTimeoutMs);
    Curl().easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    Curl().easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    Curl().easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    Curl().easy_setopt(easy, CURLOPT_MAXREDIRS, 3L);
    // A redirect must not be able to reach file://, ftp:// and the like.
#if CURL_AT_LEAST_VERSION(7, 85, 0)
    Curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    Curl().easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
    Curl().easy_setopt(easy, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
    Curl().easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    // Rejects an announced oversize body before reading it; WriteBody catches the unannounced ones.
    if (req._options.maxBodyBytes > 0) // zero would mean "no limit" to curl
        Curl().easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(req._options.maxBodyBytes));
    Curl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
    Curl().easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
    Curl().easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    Curl().easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    Curl().easy_setopt(easy, CURLOPT_XFERINFODATA, static_cast<void*>(&req));

    // The multi interface rather than curl_easy_perform: its wait can be woken by Cancel at once,
    // where the blocking call would only notice the progress callback up to a second later.
    CURLM* multi = Curl().multi_init();
    if (!multi) {
        Curl().easy_cleanup(easy);
        return Failure("could not create a curl multi handle");
    }
    Curl().multi_add_handle(multi, easy);
    {
        std::lock_guard lock(req._wakeMutex);
        req._multi = multi;
    }

    bool stopped = false;
    bool finished = false;
    CURLcode code = CURLE_OK;
    std::string multiError;
    while (true) {
        int running = 0;
        CURLMcode mc = Curl().multi_perform(multi, &running);
        if (mc != CURLM_OK) {
            multiError = Curl().multi_strerror(mc);
            break;
        }
        int left = 0;
        while (CURLMsg* msg = Curl().multi_info_read(multi, &left)) {
            if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy) {
                code = msg->data.result;
                finished = true;
            }
        }
        if (finished) break;
        if (running == 0) {
            multiError = "transfer ended without a result";
            break;
        }
        if (StopRequested(req)) {
            stopped = true;
            break;
        }
        // curl shortens this wait to its own next timer, so time-outs still fire on time.
        mc = Curl().multi_poll(multi, nullptr, 0, 1000, nullptr);
        if (mc != CURLM_OK) {
            multiError = Curl().multi_strerror(mc);
            break;
        }
    }

    {
        std::lock_guard lock(req._wakeMutex);
        req._multi = nullptr;
    }
    long status = 0;
    Curl().easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    Curl().multi_remove_handle(multi, easy);
    Curl().multi_cleanup(multi);
    Curl().easy_cleanup(easy);

    if (stopped || (finished && code == CURLE_ABORTED_BY_CALLBACK)) return Failure("cancelled");
    if (!multiError.empty()) return Failure(multiError);
    if (sink.overflow || code == CURLE_FILESIZE_EXCEEDED)
        return Failure("response body larger than " + std::to_string(req._options.maxBodyBytes) + " bytes");
    if (code != CURLE_OK) {
        std::string detail = errorBuffer[0] ? errorBuffer : Curl().easy_strerror(code);
        if (code == CURLE_OPERATION_TIMEDOUT) return Failure("timed out: " + detail);
        return Failure(detail);
    }

    HttpResult r;
    r.ok = true;
    r.status = status;
    r.body = std::move(body);
    return r;
}

std::shared_ptr<HttpRequest> Http::Get(const std::string& url, HttpOptions options,
                                       std::function<void(const HttpResult&)> onDone) {
    options.connectTimeoutMs = Bounded(options.connectTimeoutMs, HttpOptions{}.connectTimeoutMs);
    options.totalTimeoutMs = Bounded(options.totalTimeoutMs, HttpOptions{}.totalTimeoutMs);
    auto req = std::make_shared<HttpRequest>(HttpRequest::Key{}, url, options, std::move(onDone));

    // Refusals still go through the queue so callers see one completion path, always in a later frame.
    auto refuse = [&](std::string error) {
        MainThread::Post([req, error = std::move(error)] { req->Complete(Failure(error)); });
        return req;
    };
    if (std::string why = httplimits::Refusal(url); !why.empty()) return refuse(std::move(why));

    Registry& threads = Threads();
    threads.Reap();
    std::lock_guard lock(threads.mutex);
    threads.entries.push_back({req, std::thread([req] { HttpTransfer::Run(req); })});
    return req;
}

void Http::Prepare() {
    Preload& p = Preloader();
    std::lock_guard lock(p.mutex);
    if (!p.thread.joinable()) p.thread = std::thread([] { GlobalInit(); });
}

void Http::Shutdown() {
    Threads().AbandonAll();
    Preloader().Join();
}

} // namespace engine

#endif // __EMSCRIPTEN__
