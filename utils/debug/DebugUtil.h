#pragma once
#include <string>
#include "utils/debug/CallStack.h"

namespace TQUL::Utils {

// Where am I: the caller's source file, line and function as filled in at the call site, and the
// names of functions further up the call stack (see CallStack for what can be named).
class DebugUtil {
public:
    using StackFrame = Vantor::VTUL::Utils::StackFrame;

    static std::string GetSelfPath(const char* sourceFilePath = __builtin_FILE()) { return sourceFilePath; }
    static int GetSelfLineNumber(int sourceLineNumber = __builtin_LINE()) { return sourceLineNumber; }
    static std::string GetSelfMember(const char* memberName = __builtin_FUNCTION()) { return memberName; }

    // The caller's file relative to the application's data folder (Application::AssetsPath);
    // unchanged when there is no data folder.
    static std::string GetSelfPathFromAssets(const char* sourceFilePath = __builtin_FILE());
    static std::string GetSelfPathFromAssets(const StackFrame& stackFrame);

    // "<declaring type>.<method>()" of the function skipFrames + 1 frames up: GetMethod() names
    // the function that calls it.
    [[gnu::noinline]] static std::string GetMethod(int skipFrames = 0);
    static std::string GetMethod(const StackFrame& stackFrame);

    // A console link to a source line: <a href="path" line="n">path:n</a>.
    static std::string ScriptAssetPath(const char* sourceFilePath = __builtin_FILE(), int sourceLineNumber = __builtin_LINE());

    // GetMethod of the function skipFrames + 1 frames up.
    [[gnu::noinline]] static std::string GetScriptPath(int skipFrames = 0);

    // A frame captured where this is called (file, line and function name; no declaring type).
    static StackFrame Here(const char* sourceFilePath = __builtin_FILE(), int sourceLineNumber = __builtin_LINE(),
                           const char* memberName = __builtin_FUNCTION());
};

} // namespace TQUL::Utils
