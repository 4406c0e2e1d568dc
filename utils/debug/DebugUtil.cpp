/*
 * Formats source locations and function names as text. The location comes either from arguments
 * filled in at the call site or from CallStack, which walks the live stack. Both kinds meet in
 * StackFrame, so one GetMethod overload formats a walked frame and a frame made by Here alike.
 */
#include "utils/debug/DebugUtil.h"

#include <filesystem>
#include "engine/core/Application.h"

namespace TQUL::Utils {

using Vantor::VTUL::Utils::CallStack;

std::string DebugUtil::GetSelfPathFromAssets(const char* sourceFilePath) {
    const std::string& assets = engine::Application::AssetsPath();
    if (assets.empty() || !sourceFilePath || !*sourceFilePath) return sourceFilePath ? sourceFilePath : "";
    const auto relative = std::filesystem::path(sourceFilePath).lexically_relative(assets);
    // The relative path is empty when none can be formed, such as a relative source path against
    // an absolute folder; the input is then kept. A file beside the folder gets a leading "../".
    return relative.empty() ? std::string(sourceFilePath) : relative.generic_string();
}

std::string DebugUtil::GetSelfPathFromAssets(const StackFrame& stackFrame) {
    return GetSelfPathFromAssets(stackFrame.FileName.c_str());
}

std::string DebugUtil::GetMethod(int skipFrames) {
    // Frame 0 is this function.
    const StackFrame frame = CallStack::Frame(skipFrames + 1);
    return GetMethod(frame);
}

std::string DebugUtil::GetMethod(const StackFrame& stackFrame) {
    const std::string& method = stackFrame.MethodName.empty() ? std::string("?") : stackFrame.MethodName;
    if (stackFrame.DeclaringType.empty()) return method + "()";
    return stackFrame.DeclaringType + "." + method + "()";
}

std::string DebugUtil::ScriptAssetPath(const char* sourceFilePath, int sourceLineNumber) {
    const std::string path = sourceFilePath ? sourceFilePath : "";
    const std::string line = std::to_string(sourceLineNumber);
    return "<a href=\"" + path + "\" line=\"" + line + "\">" + path + ":" + line + "</a>";
}

std::string DebugUtil::GetScriptPath(int skipFrames) {
    // The + 1 steps over this function's own frame: skipFrames 0 asks for frame 1, the caller.
    const StackFrame frame = CallStack::Frame(skipFrames + 1);
    return GetMethod(frame);
}

DebugUtil::StackFrame DebugUtil::Here(const char* sourceFilePath, int sourceLineNumber, const char* memberName) {
    StackFrame frame;
    frame.FileName = sourceFilePath ? sourceFilePath : "";
    frame.LineNumber = sourceLineNumber;
    frame.MethodName = memberName ? memberName : "?";
    return frame;
}

} // namespace TQUL::Utils
