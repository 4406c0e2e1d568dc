/*
 * Measures what frames cost and turns the figures into one line of JSON. FrameStatsRecorder reads
 * the clocks at each frame's end, storing a work time per frame but only the first and latest CPU
 * readings. Summary hands these to SummarizeFrames, which derives percentiles and averages, and
 * then adds the interactive times. Start has to run before the first EndFrame, since it sets the
 * time from which that frame is measured.
 */
#include "platform/FrameStats.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <time.h>
#include <unistd.h>

namespace platform {
namespace {

// Seconds on the given clock, with 2 s and 500,000,000 ns read as 2.5. A clock that cannot be read
// gives 0 rather than an error.
double ClockSeconds(clockid_t id) {
    timespec ts{};
    if (clock_gettime(id, &ts) != 0) return 0.0;
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Writes a leading comma, so some field must already stand in the object, as "frames" does in
// FrameStatsJson. NaN and infinity become null as well, because JSON has no number for them.
void AppendField(std::string& out, const char* name, const std::optional<double>& value) {
    out += ",\"";
    out += name;
    out += "\":";
    if (!value || !std::isfinite(*value)) {
        out += "null";
        return;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", *value);
    out += text;
}

std::optional<double> Ms(std::optional<double> seconds) {
    if (!seconds) return std::nullopt;
    return *seconds * 1000.0;
}

} // namespace

double FrameWorkSeconds(double intervalSeconds, double pacingWaitSeconds) {
    // The inner max keeps a negative wait from adding to the work. An interval of 0.016 with a
    // wait of 0.010 leaves 0.006, while 0.0100 with 0.0101 gives 0.
    return std::max(0.0, intervalSeconds - std::max(0.0, pacingWaitSeconds));
}

// Takes the samples by value because it sorts them; the caller's list keeps its frame order.
std::optional<double> NearestRankPercentile(std::vector<double> samples, double p) {
    if (samples.empty()) return std::nullopt;
    std::sort(samples.begin(), samples.end());
    const double n = static_cast<double>(samples.size());
    // The 1-based rank ceil(p% of n).
    double rank = std::ceil(p * n / 100.0);
    // For 10 samples, p = 95 gives ceil(9.5) = 10, the last one, and p = 50 gives rank 5. The
    // clamp matters at p = 0, where rank 0 would index before the start.
    rank = std::clamp(rank, 1.0, n);
    return samples[static_cast<size_t>(rank) - 1];
}

FrameStatsSummary SummarizeFrames(const std::vector<double>& workSeconds, double processCpuSeconds,
                                  double mainThreadCpuSeconds) {
    FrameStatsSummary s;
    s.frames = static_cast<int>(workSeconds.size());
    // With no frames the optionals stay empty, and the divisions by the frame count below are
    // never reached.
    if (s.frames == 0) return s;
    s.wallMsP50 = Ms(NearestRankPercentile(workSeconds, 50.0));
    s.wallMsP95 = Ms(NearestRankPercentile(workSeconds, 95.0));
    // An average, unlike the percentiles: 0.5 CPU seconds over 100 frames is 5 ms. It sums all
    // threads, so it can exceed the wall time.
    s.cpuMsPerFrame = processCpuSeconds * 1000.0 / s.frames;
    s.mainCpuMsPerFrame = mainThreadCpuSeconds * 1000.0 / s.frames;
    return s;
}

std::string FrameStatsJson(const FrameStatsSummary& summary) {
    std::string out = "{\"frames\":" + std::to_string(summary.frames);
    AppendField(out, "wall_ms_p50", summary.wallMsP50);
    AppendField(out, "wall_ms_p95", summary.wallMsP95);
    AppendField(out, "cpu_ms_per_frame", summary.cpuMsPerFrame);
    AppendField(out, "main_cpu_ms_per_frame", summary.mainCpuMsPerFrame);
    AppendField(out, "first_interactive_ms", summary.firstInteractiveMs);
    AppendField(out, "first_interactive_cpu_ms", summary.firstInteractiveCpuMs);
    out += "}";
    return out;
}

double ProcessCpuSeconds() { return ClockSeconds(CLOCK_PROCESS_CPUTIME_ID); }
double ThreadCpuSeconds() { return ClockSeconds(CLOCK_THREAD_CPUTIME_ID); }

std::optional<long long> StatStartTimeTicks(const std::string& statLine) {
    size_t close = statLine.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::istringstream rest(statLine.substr(close + 1));
    // Field 3 (the state) comes first after the name; the start time is field 22.
    std::string field;
    // Skips the 19 fields from 3 to 21, which leaves the stream at field 22. A line that ends
    // early gives nullopt.
    for (int i = 3; i < 22; ++i)
        if (!(rest >> field)) return std::nullopt;
    long long ticks = -1;
    if (!(rest >> ticks) || ticks < 0) return std::nullopt;
    return ticks;
}

std::optional<double> ProcessAgeSeconds() {
#ifdef __EMSCRIPTEN__
    // A page has no process: its age is the time since the page began to load.
    return emscripten_get_now() / 1000.0;
#else
    std::ifstream in("/proc/self/stat");
    std::string line;
    if (!std::getline(in, line)) return std::nullopt;
    std::optional<long long> ticks = StatStartTimeTicks(line);
    const long perSecond = sysconf(_SC_CLK_TCK);
    // sysconf reports failure as -1, and a rate of zero or less could not be divided by.
    if (!ticks || perSecond <= 0) return std::nullopt;
    // The start time counts from boot on the clock that goes on through suspend.
    const double age = ClockSeconds(CLOCK_BOOTTIME) - static_cast<double>(*ticks) / static_cast<double>(perSecond);
    // A start of 12345 ticks at 100 per second is 123.45 s after boot, so a boot clock at 125.00 s
    // gives 1.55 s. The floor covers a boot clock that failed and read 0.
    return std::max(0.0, age);
#endif
}

// The steady clock never steps back, so a change to the system time cannot distort an interval.
double FrameStatsRecorder::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void FrameStatsRecorder::Start() {
    *this = FrameStatsRecorder{};
    _frameStart = Now();
}

void FrameStatsRecorder::EndFrame(double pacingWaitSeconds, bool interactive) {
    // This frame's end is the next one's start, so nothing between frames goes unaccounted.
    const double end = Now();
    const double cpu = ProcessCpuSeconds();
    const double threadCpu = ThreadCpuSeconds();
    ++_framesEnded;
    // The first end only sets the CPU baseline. After three calls there are two work times, and
    // the CPU difference spans the same two frames.
    if (_framesEnded == 1) {
        _cpuAtFirstEnd = cpu;
        _threadCpuAtFirstEnd = threadCpu;
    } else {
        _work.push_back(FrameWorkSeconds(end - _frameStart, pacingWaitSeconds));
    }
    _cpuAtLastEnd = cpu;
    _threadCpuAtLastEnd = threadCpu;
    _frameStart = end;
    // Only the first interactive frame is recorded. Its CPU figure counts from process start, not
    // from the baseline taken at the first frame's end.
    if (interactive && !_interactiveSeen) {
        _interactiveSeen = true;
        _interactiveWall = ProcessAgeSeconds();
        _interactiveCpu = cpu;
    }
}

FrameStatsSummary FrameStatsRecorder::Summary() const {
    // After one frame or none, the work list is empty and the frame figures come out absent.
    FrameStatsSummary s =
        SummarizeFrames(_work, _cpuAtLastEnd - _cpuAtFirstEnd, _threadCpuAtLastEnd - _threadCpuAtFirstEnd);
    s.firstInteractiveMs = Ms(_interactiveWall);
    s.firstInteractiveCpuMs = Ms(_interactiveCpu);
#ifdef __EMSCRIPTEN__
    // A browser tells a page no CPU time; unknown figures print as null rather than as 0.
    s.cpuMsPerFrame.reset();
    s.mainCpuMsPerFrame.reset();
    s.firstInteractiveCpuMs.reset();
#endif
    return s;
}

} // namespace platform
