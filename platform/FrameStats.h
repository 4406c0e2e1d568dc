#pragma once
#include <optional>
#include <string>
#include <vector>

namespace platform {

// What --frame-stats prints at the end of a run. The first frame is left out of the frame
// figures: it carries the scene's loading and every first-use upload, which would swamp a short
// run. Absent values (no frame measured, a title that never took a tap) print as null.
struct FrameStatsSummary {
    int frames = 0;                             // frames measured: all but the first
    std::optional<double> wallMsP50, wallMsP95; // per-frame work time, pacing waits taken out
    std::optional<double> cpuMsPerFrame;        // whole process
    std::optional<double> mainCpuMsPerFrame;    // the thread that runs the frame loop
    std::optional<double> firstInteractiveMs;   // from process start to the title taking a tap
    std::optional<double> firstInteractiveCpuMs;
};

// A frame's own work: its interval less what it spent waiting to be paced. The wait is timed
// apart from the interval, so it can read a hair longer than a frame that did almost nothing;
// that never makes the work negative.
double FrameWorkSeconds(double intervalSeconds, double pacingWaitSeconds);

// Nearest-rank percentile, p in 0..100: the smallest sample with at least p% of the samples at
// or below it. Always one of the frames that really ran, never a blend of two. nullopt if empty.
std::optional<double> NearestRankPercentile(std::vector<double> samples, double p);

// The frame figures from per-frame work times and the CPU seconds spent over the same frames.
// The interactive fields are the caller's to fill.
FrameStatsSummary SummarizeFrames(const std::vector<double>& workSeconds, double processCpuSeconds,
                                  double mainThreadCpuSeconds);

// One line of JSON, without a newline; times in milliseconds with three decimals.
std::string FrameStatsJson(const FrameStatsSummary& summary);

// CPU seconds of the whole process since it started, and of the calling thread.
double ProcessCpuSeconds();
double ThreadCpuSeconds();
// Wall seconds since the kernel started this process, so the loader and static set-up count
// too. Resolution: one clock tick (1/sysconf(_SC_CLK_TCK), usually 10 ms). nullopt when
// /proc/self/stat cannot be read.
std::optional<double> ProcessAgeSeconds();
// Field 22 of a /proc/<pid>/stat line: the start time in clock ticks after boot. The command
// name (field 2) is in parentheses and may itself hold spaces and ')', so fields are counted
// from the last ')'.
std::optional<long long> StatStartTimeTicks(const std::string& statLine);

// Collects the figures as the frame loop runs; reads the clocks itself.
class FrameStatsRecorder {
public:
    // Before the first frame.
    void Start();
    // After each frame, with what the platform reports it waited to pace it, and whether the
    // game has become interactive by now.
    void EndFrame(double pacingWaitSeconds, bool interactive);
    FrameStatsSummary Summary() const;

private:
    double Now() const;

    int _framesEnded = 0;
    double _frameStart = 0.0; // steady clock seconds
    double _cpuAtFirstEnd = 0.0, _threadCpuAtFirstEnd = 0.0;
    double _cpuAtLastEnd = 0.0, _threadCpuAtLastEnd = 0.0;
    std::vector<double> _work;
    std::optional<double> _interactiveWall, _interactiveCpu;
    bool _interactiveSeen = false;
};

} // namespace platform
