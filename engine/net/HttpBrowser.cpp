// Requests in a browser page: the page's own XMLHttpRequest through emscripten's fetch, with no
// worker thread. The same contract as the libcurl version: completions run from MainThread::Drain
// in a later frame, the same time-outs bound every request, the same size limit and failure texts.
#ifdef __EMSCRIPTEN__

#include "engine/net/Http.h"
#include "engine/net/HttpLimits.h"

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <map>
#include <utility>

#include "engine/core/MainThread.h"

namespace engine {

struct HttpTransfer {
    static void Start(const std::shared_ptr<HttpRequest>& req);
    static void Stop(HttpRequest& req, bool deliver);
    static void OnSuccess(emscripten_fetch_t* fetch);
    static void OnError(emscripten_fetch_t* fetch);
    static void Finish(emscripten_fetch_t* fetch, HttpResult result);
    static void AbandonAll();
};

namespace {

HttpResult Failure(std::string error) {
    HttpResult r;
    r.error = std::move(error);
    return r;
}

using httplimits::Bounded;

struct InFlight {
    std::shared_ptr<HttpRequest> request;
    std::chrono::steady_clock::time_point started;
};

// Fetches still open, by handle. A callback for a handle not here belongs to a stopped request.
std::map<emscripten_fetch_t*, InFlight>& Open() {
    static std::map<emscripten_fetch_t*, InFlight> open;
    return open;
}

// Emscripten's close frees the handle but leaves the page's request running, which would later
// write into the freed handle: the request is aborted first.
void AbortAndClose(emscripten_fetch_t* fetch) {
    EM_ASM(
        {
            if (typeof Fetch !== 'undefined' && Fetch.xhrs && Fetch.xhrs[$0 - 1]) Fetch.xhrs[$0 - 1].abort();
        },
        fetch->id);
    emscripten_fetch_close(fetch);
}

} // namespace

HttpRequest::HttpRequest(Key, std::string url, HttpOptions options,
                         std::function<void(const HttpResult&)> onDone)
    : _url(std::move(url)), _options(options), _onDone(std::move(onDone)) {}

void HttpRequest::Cancel() {
    if (_done) return;
    _cancelled = true;
    HttpTransfer::Stop(*this, true);
}

void HttpRequest::Wake() {}

void HttpRequest::Complete(HttpResult result) {
    if (_done) return;
    _done = true;
    auto onDone = std::move(_onDone);
    _onDone = nullptr;
    if (_cancelled) {
        _result = Failure("cancelled");
        return;
    }
    _result = std::move(result);
    if (onDone) onDone(_result);
}

void HttpTransfer::Start(const std::shared_ptr<HttpRequest>& req) {
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    // The page's request has one time-out for the whole exchange; the connect time-out is inside it.
    attr.timeoutMSecs = static_cast<unsigned long>(req->_options.totalTimeoutMs);
    attr.onsuccess = &HttpTransfer::OnSuccess;
    attr.onerror = &HttpTransfer::OnError;
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, req->_url.c_str());
    if (!fetch) {
        MainThread::Post([req] { req->Complete(Failure("the page refused the request")); });
        req->_finished = true;
        return;
    }
    req->_multi = fetch;
    Open()[fetch] = {req, std::chrono::steady_clock::now()};
}

void HttpTransfer::Stop(HttpRequest& req, bool deliver) {
    auto* fetch = static_cast<emscripten_fetch_t*>(req._multi);
    if (!fetch) return;
    auto it = Open().find(fetch);
    if (it == Open().end()) return;
    std::shared_ptr<HttpRequest> keep = it->second.request;
    Open().erase(it);
    req._multi = nullptr;
    req._finished = true;
    AbortAndClose(fetch);
    if (deliver) MainThread::Post([keep] { keep->Complete(Failure("cancelled")); });
}

void HttpTransfer::Finish(emscripten_fetch_t* fetch, HttpResult result) {
    auto it = Open().find(fetch);
    if (it == Open().end()) return; // stopped; the close that brought us here frees it
    std::shared_ptr<HttpRequest> req = it->second.request;
    Open().erase(it);
    req->_multi = nullptr;
    req->_finished = true;
    emscripten_fetch_close(fetch);
    MainThread::Post([req, result = std::move(result)]() mutable { req->Complete(std::move(result)); });
}

void HttpTransfer::OnSuccess(emscripten_fetch_t* fetch) {
    auto it = Open().find(fetch);
    if (it == Open().end()) return;
    const size_t limit = it->second.request->_options.maxBodyBytes;
    if (static_cast<size_t>(fetch->numBytes) > limit)
        return Finish(fetch, Failure("response body larger than " + std::to_string(limit) + " bytes"));
    HttpResult r;
    r.ok = true;
    r.status = fetch->status;
    r.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
    Finish(fetch, std::move(r));
}

void HttpTransfer::OnError(emscripten_fetch_t* fetch) {
    auto it = Open().find(fetch);
    if (it == Open().end()) return;
    const HttpOptions& options = it->second.request->_options;
    // An HTTP error status is a completed exchange, as with libcurl; only status 0 is a failure.
    if (fetch->status > 0 && fetch->status < 1000) {
        if (static_cast<size_t>(fetch->numBytes) > options.maxBodyBytes)
            return Finish(fetch, Failure("response body larger than " + std::to_string(options.maxBodyBytes) + " bytes"));
        HttpResult r;
        r.ok = true;
        r.status = fetch->status;
        if (fetch->data) r.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
        return Finish(fetch, std::move(r));
    }
    // The page says only that it failed; the time taken tells a time-out from a refusal.
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                            it->second.started);
    if (took.count() + 50 >= options.totalTimeoutMs)
        return Finish(fetch, Failure("timed out: no reply in " + std::to_string(options.totalTimeoutMs) + " ms"));
    Finish(fetch, Failure("the request failed (no connection, refused, or blocked by the page's rules)"));
}

void HttpTransfer::AbandonAll() {
    std::map<emscripten_fetch_t*, InFlight> taken;
    taken.swap(Open());
    for (auto& [fetch, flight] : taken) {
        flight.request->_abandoned = true;
        flight.request->_multi = nullptr;
        flight.request->_finished = true;
        AbortAndClose(fetch);
    }
}

std::shared_ptr<HttpRequest> Http::Get(const std::string& url, HttpOptions options,
                                       std::function<void(const HttpResult&)> onDone) {
    options.connectTimeoutMs = Bounded(options.connectTimeoutMs, HttpOptions{}.connectTimeoutMs);
    options.totalTimeoutMs = Bounded(options.totalTimeoutMs, HttpOptions{}.totalTimeoutMs);
    auto req = std::make_shared<HttpRequest>(HttpRequest::Key{}, url, options, std::move(onDone));
    auto refuse = [&](std::string error) {
        MainThread::Post([req, error = std::move(error)] { req->Complete(Failure(error)); });
        return req;
    };
    if (std::string why = httplimits::Refusal(url); !why.empty()) return refuse(std::move(why));
    HttpTransfer::Start(req);
    return req;
}

void Http::Prepare() {} // the browser's fetch is there already
void Http::Shutdown() { HttpTransfer::AbandonAll(); }

} // namespace engine

#endif // __EMSCRIPTEN__
