/*
 * Builds timing lines that give the seconds since the previous mark, headed by the calling
 * function's name. AutoSnapLog gets that name from Header and passes the finished text to Emit,
 * which returns or logs it. The last mark is shared by all tags, so a mark under one tag is
 * measured from the latest under another.
 */
#include "utils/debug/LogUtil.h"

#include <cstdio>
#include "engine/core/Clock.h"
#include "utils/debug/CallStack.h"
#include "engine/core/Statics.h"

namespace Vantor::VTUL::Utils {

namespace {

// Tells "no mark yet" apart from a mark taken at time 0.
bool g_snapped = false;
double g_lastSnap = 0.0;

void RegisterReset() {
    // The static's initialiser runs once, so repeated calls register a single reset.
    static const bool registered = (engine::Statics::Register(&LogUtil::ResetStatics), true);
    (void)registered;
}

} // namespace

void LogUtil::ResetStatics() {
    g_snapped = false;
    g_lastSnap = 0.0;
}

std::string LogUtil::Header(int line) {
    // Frame 0 is this function, 1 the public LogUtil call, 2 its caller.
    const StackFrame caller = CallStack::Frame(2);
    std::string text = caller.DeclaringType.empty() ? caller.MethodName : caller.DeclaringType + "." + caller.MethodName;
    text += " (line:" + std::to_string(line) + ") : ";
    return text;
}

std::string LogUtil::Emit(std::string text, bool dump) {
    if (dump) return text;
    engine::Debug::Log(text);
    return {};
}

std::string LogUtil::AutoSnapLog(const std::string& tag, bool dump, int line) {
    RegisterReset();
    const double now = engine::Clock::NowUnix();
    // With the logger off a line would be dropped: skip naming the caller, keep the mark.
    if (!dump && !engine::Debug::Enabled()) {
        g_snapped = true;
        g_lastSnap = now;
        return {};
    }
    std::string text = Header(line) + tag + " --------------- ";
    if (!g_snapped) {
        text += "0.00sec (start snap time.)";
    } else {
        char buffer[64];
        // Marks at 10.0 and 12.5 print "2.50sec"; a clock moved back prints a negative figure.
        std::snprintf(buffer, sizeof buffer, "%3.2fsec", now - g_lastSnap);
        text += buffer;
    }
    g_snapped = true;
    g_lastSnap = now;
    return Emit(std::move(text), dump);
}

} // namespace Vantor::VTUL::Utils
