#pragma once
#include <string>

namespace Vantor::VTUL::Utils {

// One frame of the call stack, as far as it can be named: the function's enclosing type (or
// namespace) and name from the running binary's symbols, and the source file and line when the
// frame was captured at a call site. Unknown parts are empty (line 0).
struct StackFrame {
    std::string DeclaringType; // "Vantor::VTUL::Utils::Foo"; empty for a global function
    std::string MethodName;    // "Update"; "?" when the frame could not be named
    std::string FileName;
    int LineNumber = 0;
};

// Names the functions on the current call stack from the symbol table of the running program
// (or of the shared object holding the code). Needs symbols: a stripped binary, or a function
// the optimiser inlined into its caller, yields "?" or the caller's name instead.
class CallStack {
public:
    // Frame 0 is the function that calls Frame, 1 its caller, and so on.
    [[gnu::noinline]] static StackFrame Frame(int skipFrames);
    // Splits a demangled function signature ("void ns::Type::Run<int>(int) const") into its
    // enclosing scope ("ns::Type") and name ("Run<int>").
    static StackFrame FromSignature(const std::string& signature);
};

} // namespace Vantor::VTUL::Utils
