#include "engine/resources/Resources.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/MainThread.h"
#include "engine/data/DataLimits.h"
#include "engine/render/ImageCodec.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <deque>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <span>
#include <string_view>
#include <thread>

namespace fs = std::filesystem;

namespace engine {

// The only code allowed to create and finish requests.
struct ResourceLoader {
    static std::shared_ptr<ResourceRequest> Create(const std::string& path, ResourceKind kind) {
        return std::make_shared<ResourceRequest>(ResourceRequest::Key{}, path, kind);
    }
    static void Finish(const std::shared_ptr<ResourceRequest>& req, std::shared_ptr<void> asset) {
        req->Finish(std::move(asset));
    }
};

namespace {

// What the worker found for one request; turned into an asset on the main thread.
struct ReadResult {
    bool found = false;
    std::string file;
    std::vector<uint8_t> bytes;
    std::string error; // set when the file exists but could not be read
};

// One thread reading files for async loads, in request order. Started on first use.
class Worker {
public:
    Worker() = default;
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;
    // A missed Shutdown must not leave a joinable thread behind (std::terminate) or a running one.
    ~Worker() { Stop(); }

    void Enqueue(std::function<void()> job) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
        // A browser page without threads: the read runs on the main thread in a later frame, so a
        // load still never finishes inside the call that started it.
        MainThread::Post([job = std::move(job)] {
            try {
                job();
            } catch (...) {
            }
        });
        return;
#endif
        std::lock_guard lock(_mutex);
        if (!_thread.joinable()) {
            _stop = false;
            _thread = std::thread([this] { Run(); });
        }
        _jobs.push_back(std::move(job));
        _wake.notify_one();
    }

    // Waits for the job in hand; queued jobs are dropped.
    void Stop() {
        std::deque<std::function<void()>> dropped;
        {
            std::lock_guard lock(_mutex);
            _stop = true;
            dropped.swap(_jobs);
        }
        _wake.notify_all();
        if (_thread.joinable()) _thread.join();
    }

private:
    void Run() {
        while (true) {
            std::function<void()> job;
            {
                std::unique_lock lock(_mutex);
                _wake.wait(lock, [this] { return _stop || !_jobs.empty(); });
                if (_stop) return;
                job = std::move(_jobs.front());
                _jobs.pop_front();
            }
            // An exception leaving a thread ends the process; a failed job just never reports.
            try {
                job();
            } catch (...) {
            }
        }
    }

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::function<void()>> _jobs;
    bool _stop = false;
    std::thread _thread;
};

struct State {
    std::optional<std::string> root;
    Resources::AudioDecoder audioDecoder;
    // Sprites and audio by CacheKey; text is cheap to read again and usually parsed once.
    std::map<std::string, std::shared_ptr<void>> cache;
    // Bumped by Shutdown/Reset so completions already queued for the main thread are dropped.
    uint64_t generation = 0;
    // Last member: destroyed first, so the thread is joined before the rest goes away.
    Worker worker;
};

// Function-local so it is built after main starts and destroyed before the main-thread queue.
State& S() {
    static State state;
    return state;
}

std::string CurrentRoot() {
    const State& s = S();
    return s.root ? *s.root : Application::AssetsPath();
}

// Constants with nothing to destroy: the worker walks them, and a worker still reading when the
// process ends must not find them gone.
constexpr std::array<std::string_view, 5> kTextExtensions{".txt", ".csv", ".json", ".xml", ".bytes"};
constexpr std::array<std::string_view, 3> kSpriteExtensions{".png", ".jpg", ".bmp"};
constexpr std::array<std::string_view, 3> kAudioExtensions{".wav", ".ogg", ".mp3"};

std::span<const std::string_view> Extensions(ResourceKind kind) {
    switch (kind) {
        case ResourceKind::Text:
        case ResourceKind::Bytes: return kTextExtensions;
        case ResourceKind::Sprite: return kSpriteExtensions;
        case ResourceKind::Audio: return kAudioExtensions;
    }
    return kTextExtensions;
}

bool Cacheable(ResourceKind kind) { return kind == ResourceKind::Sprite || kind == ResourceKind::Audio; }

std::string CacheKey(ResourceKind kind, const std::string& rel) {
    return (kind == ResourceKind::Sprite ? "sprite:" : "audio:") + rel;
}

std::string LastPart(const std::string& rel) {
    size_t slash = rel.rfind('/');
    return slash == std::string::npos ? rel : rel.substr(slash + 1);
}

// The path in canonical '/' form ("a//./b" -> "a/b"), or nullopt when it could leave the root.
// Any ".." is refused outright, even inside a name: cheaper to reason about than resolving it.
std::optional<std::string> Normalize(const std::string& path, bool allowEmpty) {
    if (path.find('\0') != std::string::npos || path.find('\\') != std::string::npos ||
        path.find("..") != std::string::npos)
        return std::nullopt;
    if (!path.empty() && path.front() == '/') return std::nullopt;
    try {
        fs::path p(path);
        if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return std::nullopt;
    } catch (...) {
        return std::nullopt;
    }
    std::string out;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string_view part(path.data() + start, end - start);
        if (!part.empty() && part != ".") {
            if (!out.empty()) out += '/';
            out += part;
        }
        start = end + 1;
    }
    if (out.empty() && !allowEmpty) return std::nullopt;
    return out;
}

std::string Printable(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == '\0') out += "\\0";
        else out += c;
    }
    return out;
}

void Refuse(const std::string& path) {
    Debug::LogWarning("Resources: refused path \"" + Printable(path) +
                      "\" (must be relative to the resources root, without \"..\", '\\' or NUL)");
}

fs::path Join(const std::string& root, const std::string& rel) {
    return rel.empty() ? fs::path(root) : fs::path(root) / rel;
}

bool ReadFile(const fs::path& file, std::vector<uint8_t>& bytes, std::string& error) {
    try {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            error = "cannot open";
            return false;
        }
        in.seekg(0, std::ios::end);
        std::streamoff size = in.tellg();
        if (size < 0) {
            error = "cannot size";
            return false;
        }
        in.seekg(0, std::ios::beg);
        bytes.resize(static_cast<size_t>(size));
        if (size > 0) in.read(reinterpret_cast<char*>(bytes.data()), size);
        if (in.gcount() != size) {
            error = "short read";
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "unknown failure";
    }
    bytes.clear();
    return false;
}

// Runs on the worker for async loads; touches no shared state.
ReadResult Read(const std::string& root, const std::string& rel, ResourceKind kind) {
    ReadResult r;
    for (std::string_view ext : Extensions(kind)) {
        std::error_code ec;
        fs::path file = Join(root, rel + std::string(ext));
        if (!fs::is_regular_file(file, ec)) continue;
        r.found = true;
        r.file = file.string();
        // Text is data to parse (JSON, CSV, XML): refused before it is read when too large.
        if (kind == ResourceKind::Text) {
            const std::uintmax_t size = fs::file_size(file, ec);
            if (auto tooBig = ec ? std::nullopt : DataLimits::SizeProblem(static_cast<size_t>(size))) {
                r.error = *tooBig;
                return r;
            }
        }
        if (!ReadFile(file, r.bytes, r.error) && r.error.empty()) r.error = "read failed";
        return r;
    }
    return r;
}

std::shared_ptr<void> DecodeSprite(const std::string& rel, const ReadResult& r) {
    std::string error;
    TexturePtr texture;
    try {
        texture = ImageCodec::Decode(r.bytes, error);
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "decoder failed";
    }
    if (!texture) {
        Debug::LogWarning("Resources: could not decode sprite \"" + rel + "\" (" + r.file +
                          "): " + (error.empty() ? "not an image" : error));
        return nullptr;
    }
    texture->name = rel;
    return Sprite::FromTexture(std::move(texture), LastPart(rel));
}

std::shared_ptr<void> DecodeAudio(const std::string& rel, const ReadResult& r) {
    // A copy, so a decoder that swaps itself out is not destroyed mid-call.
    Resources::AudioDecoder decoder = S().audioDecoder;
    std::string error;
    std::shared_ptr<void> clip;
    if (!decoder) {
        error = "no audio decoder installed";
    } else {
        try {
            clip = decoder(r.bytes, LastPart(rel), error);
        } catch (const std::exception& e) {
            error = e.what();
        } catch (...) {
            error = "decoder failed";
        }
    }
    if (!clip)
        Debug::LogWarning("Resources: could not decode audio \"" + rel + "\" (" + r.file +
                          "): " + (error.empty() ? "not audio" : error));
    return clip;
}

// Main thread: the read result becomes an asset, and sprites/audio enter the cache. A load of the
// same path that finished first wins, so every caller shares one object.
std::shared_ptr<void> Deliver(ResourceKind kind, const std::string& rel, const std::string& root, ReadResult r) {
    State& s = S();
    const bool cacheable = Cacheable(kind);
    const bool sameRoot = root == CurrentRoot(); // a SetRoot since the read must not see old files
    if (cacheable && sameRoot)
        if (auto it = s.cache.find(CacheKey(kind, rel)); it != s.cache.end()) return it->second;
    if (!r.found) return nullptr;
    if (!r.error.empty()) {
        Debug::LogWarning("Resources: could not read \"" + rel + "\" (" + r.file + "): " + r.error);
        return nullptr;
    }
    std::shared_ptr<void> asset;
    switch (kind) {
        case ResourceKind::Text:
            asset = std::make_shared<std::string>(r.bytes.begin(), r.bytes.end());
            break;
        case ResourceKind::Bytes:
            asset = std::make_shared<std::vector<uint8_t>>(std::move(r.bytes));
            break;
        case ResourceKind::Sprite:
            asset = DecodeSprite(rel, r);
            break;
        case ResourceKind::Audio:
            asset = DecodeAudio(rel, r);
            break;
    }
    if (asset && cacheable && sameRoot) s.cache[CacheKey(kind, rel)] = asset;
    return asset;
}

std::shared_ptr<void> LoadNormalized(const std::string& rel, ResourceKind kind) {
    State& s = S();
    if (Cacheable(kind))
        if (auto it = s.cache.find(CacheKey(kind, rel)); it != s.cache.end()) return it->second;
    std::string root = CurrentRoot();
    return Deliver(kind, rel, root, Read(root, rel, kind));
}

// Posts `fn` for the next drain unless Shutdown/Reset happens first.
void PostCurrent(std::function<void()> fn) {
    uint64_t generation = S().generation;
    MainThread::Post([generation, fn = std::move(fn)] {
        if (generation == S().generation) fn();
    });
}

} // namespace

void Resources::SetRoot(const std::string& path) {
    State& s = S();
    s.root = path;
    auto dropped = std::move(s.cache); // cached objects belong to the old root
    s.cache.clear();
}

std::string Resources::Root() { return CurrentRoot(); }

void Resources::SetAudioDecoder(AudioDecoder decoder) { S().audioDecoder = std::move(decoder); }

std::shared_ptr<void> Resources::LoadAsset(const std::string& path, ResourceKind kind) {
    auto rel = Normalize(path, false);
    if (!rel) {
        Refuse(path);
        return nullptr;
    }
    return LoadNormalized(*rel, kind);
}

std::string Resources::FileName(const std::string& path, ResourceKind kind) {
    auto rel = Normalize(path, false);
    if (!rel) return path;
    for (std::string_view ext : Extensions(kind)) {
        std::error_code ec;
        if (fs::is_regular_file(Join(CurrentRoot(), *rel + std::string(ext)), ec)) return *rel + std::string(ext);
    }
    return *rel;
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    auto text = std::static_pointer_cast<std::string>(LoadAsset(path, ResourceKind::Text));
    if (!text) return std::nullopt;
    return std::move(*text);
}

std::optional<std::vector<uint8_t>> Resources::LoadBytes(const std::string& path) {
    auto bytes = std::static_pointer_cast<std::vector<uint8_t>>(LoadAsset(path, ResourceKind::Bytes));
    if (!bytes) return std::nullopt;
    return std::move(*bytes);
}

SpritePtr Resources::LoadSprite(const std::string& path) {
    return std::static_pointer_cast<Sprite>(LoadAsset(path, ResourceKind::Sprite));
}

Resources::Named Resources::LoadAll(const std::string& folder, ResourceKind kind) {
    Named out;
    auto rel = Normalize(folder, true);
    if (!rel) {
        Refuse(folder);
        return out;
    }
    const auto extensions = Extensions(kind);
    // Best-ranked file per stem, like a single load of that stem would pick.
    std::map<std::string, std::pair<size_t, std::string>> best; // stem -> (rank, file name)
    std::error_code ec;
    fs::directory_iterator it(Join(CurrentRoot(), *rel), ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc)) continue;
        const fs::path name = it->path().filename();
        auto rank = std::find(extensions.begin(), extensions.end(), name.extension().string());
        if (rank == extensions.end()) continue;
        size_t r = size_t(rank - extensions.begin());
        std::string stem = name.stem().string();
        auto [pos, inserted] = best.try_emplace(stem, r, name.string());
        if (!inserted && r < pos->second.first) pos->second = {r, name.string()};
    }
    std::vector<std::pair<std::string, std::string>> files; // (file name, stem)
    for (auto& [stem, chosen] : best) files.emplace_back(chosen.second, stem);
    std::sort(files.begin(), files.end());
    for (auto& [file, stem] : files) {
        std::string child = rel->empty() ? stem : *rel + "/" + stem;
        // Names no single load could reach ("a\b.png", "..x.png") are skipped rather than refused.
        auto childRel = Normalize(child, false);
        if (!childRel || *childRel != child) continue;
        if (auto asset = LoadNormalized(child, kind)) out.emplace_back(stem, std::move(asset));
    }
    return out;
}

std::shared_ptr<ResourceRequest> Resources::LoadAsync(const std::string& path, ResourceKind kind) {
    auto req = ResourceLoader::Create(path, kind);
    auto rel = Normalize(path, false);
    if (!rel) {
        Refuse(path);
        PostCurrent([req] { ResourceLoader::Finish(req, nullptr); });
        return req;
    }
    State& s = S();
    if (Cacheable(kind))
        if (auto it = s.cache.find(CacheKey(kind, *rel)); it != s.cache.end()) {
            PostCurrent([req, asset = it->second] { ResourceLoader::Finish(req, asset); });
            return req;
        }
    const uint64_t generation = s.generation;
    // Everything moves on to the main thread, so the request (and the callbacks it holds) is never
    // released on the worker.
    s.worker.Enqueue([req, generation, kind, rel = *rel, root = CurrentRoot()]() mutable {
        ReadResult r = Read(root, rel, kind);
        // Decoding waits for the main thread: the installed decoders are not assumed thread-safe.
        MainThread::Post([req = std::move(req), generation, kind, rel = std::move(rel), root = std::move(root),
                          r = std::move(r)]() mutable {
            if (generation != S().generation) return;
            ResourceLoader::Finish(req, Deliver(kind, rel, root, std::move(r)));
        });
    });
    return req;
}

std::shared_ptr<ResourceRequest> Resources::LoadTextAsync(const std::string& path) {
    return LoadAsync(path, ResourceKind::Text);
}

std::shared_ptr<ResourceRequest> Resources::LoadSpriteAsync(const std::string& path) {
    return LoadAsync(path, ResourceKind::Sprite);
}

std::shared_ptr<AsyncOperation> Resources::UnloadUnusedAssets() {
    auto op = std::make_shared<AsyncOperation>();
    PostCurrent([op] {
        // Released after the sweep, so an asset's destructor never sees the map mid-erase.
        std::vector<std::shared_ptr<void>> released;
        auto& cache = S().cache;
        for (auto it = cache.begin(); it != cache.end();) {
            if (it->second.use_count() == 1) {
                released.push_back(std::move(it->second));
                it = cache.erase(it);
            } else {
                ++it;
            }
        }
        released.clear();
        op->Complete();
    });
    return op;
}

size_t Resources::CachedCount() { return S().cache.size(); }

void Resources::Shutdown() {
    State& s = S();
    s.worker.Stop();
    ++s.generation;
}

void Resources::ResetStatics() {
    Shutdown();
    State& s = S();
    auto dropped = std::move(s.cache);
    s.cache.clear();
    s.root.reset();
}

} // namespace engine
