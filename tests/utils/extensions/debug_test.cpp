/*
 * Checks the debugging helpers: time marks, the printer that walks objects field by field, and the
 * naming of calling methods from stack frames. The fixture freezes the clock and captures the log,
 * so both the printed seconds and the logged text can be compared exactly. The functions in
 * dbgtest give the stack known names to report. Some tests compare line numbers with __LINE__, so
 * the spacing of their lines matters.
 */
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "support/EngineTest.h"
#include "utils/debug/CallStack.h"
#include "utils/debug/DebugUtil.h"
#include "utils/debug/LogUtil.h"

using TQUL::Utils::DebugUtil;
using Vantor::VTUL::Utils::CallStack;
using Vantor::VTUL::Utils::LogUtil;
using Vantor::VTUL::Utils::StackFrame;

namespace dbgtest {

// A type becomes printable by passing each field's name and value to the visitor; the output keeps
// that order.
struct Item {
    std::string name;
    int count = 0;
    void LogFields(LogUtil::Fields& f) const {
        f("name", name);
        f("count", count);
    }
};

// Combines a list of objects, a smart pointer and a C string. The last two are null unless set,
// which the printer shows as null.
struct Bag {
    std::vector<Item> items;
    std::shared_ptr<Item> best;
    const char* label = nullptr;
    void LogFields(LogUtil::Fields& f) const {
        f("items", items);
        f("best", best);
        f("label", label);
    }
};

// Red is 2, not the default 0, so a test can see that the enum's own number is printed.
enum class Colour { Red = 2 };

// Callers with known names. Neither inlined nor tail-called, so they keep their own frames in
// optimised builds too.
class Reporter {
public:
    [[gnu::noinline, clang::disable_tail_calls]] std::string Method() { return DebugUtil::GetMethod(); }
    [[gnu::noinline, clang::disable_tail_calls]] std::string Outer() { return Inner(); }
    // The 1 skips Inner's own frame and names its caller, so calling Outer() yields Outer's name.
    [[gnu::noinline, clang::disable_tail_calls]] std::string Inner() { return DebugUtil::GetMethod(1); }
    [[gnu::noinline, clang::disable_tail_calls]] std::string Snap(const std::string& tag) {
        // With true the text is returned instead of logged. Its header names the method that makes
        // this call, Snap.
        return LogUtil::AutoSnapLog(tag, true);
    }
    [[gnu::noinline, clang::disable_tail_calls]] std::string Print(const Bag& bag) {
        return LogUtil::PrintObject(bag, "bag", true);
    }
};

// GetScriptPath gives the calling function here, in the same form as GetMethod:
// dbgtest.FreeFunction().
[[gnu::noinline, clang::disable_tail_calls]] std::string FreeFunction() { return DebugUtil::GetScriptPath(); }

} // namespace dbgtest

using namespace dbgtest;

namespace {

class LogUtilTest : public cstest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // With the clock fixed, the gaps between marks come from Advance alone.
        engine::Clock::SetFixed(1'700'000'000.0);
    }
};

TEST_F(LogUtilTest, SnapsTimeTheGapSinceThePreviousMark) {
    Reporter r;
    // The first mark has nothing to measure from, so it shows 0.00sec with the start note. Later
    // marks show the gap without the note.
    const std::string first = r.Snap("load");
    EXPECT_TRUE(std::regex_match(first, std::regex(R"(dbgtest::Reporter\.Snap \(line:\d+\) : load --------------- 0\.00sec \(start snap time\.\))")))
        << first;
    engine::Clock::Advance(1.5);
    EXPECT_TRUE(r.Snap("parse").ends_with("parse --------------- 1.50sec")) << r.Snap("x");
    // The result is 12.25 and not 13.75, because the gap counts from the "parse" mark and not from
    // the first one.
    engine::Clock::Advance(12.25);
    EXPECT_TRUE(r.Snap("").ends_with(" :  --------------- 12.25sec"));
}

TEST_F(LogUtilTest, WithoutDumpTheTextIsLoggedAndNothingReturned) {
    EXPECT_EQ(LogUtil::AutoSnapLog("boot", false), "");
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("boot --------------- 0.00sec (start snap time.)"), std::string::npos);
    EXPECT_NE(LogUtil::PrintObject(3), "x"); // logged, not returned
    EXPECT_EQ(LogUtil::PrintObject(3), "");
    // One line from "boot" and one from each of the two PrintObject calls.
    ASSERT_EQ(logs.size(), 3u);
    EXPECT_NE(logs[2].find("LogUtil.PrintObject >>>  : 3\n"), std::string::npos);
}

TEST_F(LogUtilTest, WithTheLoggerOffNothingIsWrittenButTheMarkMoves) {
    engine::Debug::SetEnabled(false);
    EXPECT_EQ(LogUtil::AutoSnapLog("quiet", false), "");
    EXPECT_EQ(LogUtil::PrintObject(1), "");
    engine::Debug::SetEnabled(true);
    EXPECT_TRUE(logs.empty());
    // The silent "quiet" call still set the mark. Had it not, "next" would be the first one and
    // show 0.00sec with the start note.
    engine::Clock::Advance(2.0);
    EXPECT_TRUE(LogUtil::AutoSnapLog("next", true).ends_with("next --------------- 2.00sec"));
}

TEST_F(LogUtilTest, TheHeaderGivesTheCallersLine) {
    // Holds the number of the line directly below, so the call must stay there with nothing in
    // between.
    const int line = __LINE__ + 1;
    const std::string text = LogUtil::AutoSnapLog("here", true);
    EXPECT_NE(text.find("(line:" + std::to_string(line) + ") : here"), std::string::npos) << text;
}

TEST_F(LogUtilTest, PrintObjectWalksFieldsSequencesAndPointers) {
    Bag bag;
    bag.items = {{"pen", 2}, {"eraser", 1}};
    const std::string text = Reporter().Print(bag);
    // Cuts off the header, whose line number changes with edits, so that the rest can be compared
    // in full. The header is checked by its beginning instead.
    const std::string body = text.substr(text.find("bag >>> "));
    EXPECT_EQ(body,
              "bag >>> \n"
              "    items[]\n"
              "        [0]\n"
              "            name : pen\n"
              "            count : 2\n"
              "        [1]\n"
              "            name : eraser\n"
              "            count : 1\n"
              "    best : null\n"
              "    label : null\n");
    EXPECT_TRUE(text.starts_with("dbgtest::Reporter.Print (line:")) << text;
}

// print is a plain function pointer, so the lambdas given to it cannot capture anything.
struct PrintCase {
    const char* name;
    std::string (*print)();
    std::string expected;
};
// GoogleTest finds this overload by argument type, and PrintToStringParamName turns its output
// into the test's name. Names must therefore be unique and consist of letters, digits and
// underscores.
void PrintTo(const PrintCase& c, std::ostream* os) { *os << c.name; }

class RecursivePrintTest : public ::testing::TestWithParam<PrintCase> {};

TEST_P(RecursivePrintTest, PrintsTheValue) { EXPECT_EQ(GetParam().print(), GetParam().expected); }

// The last argument of RecursivePrintObject is the indent in steps of four spaces: 1 puts four
// before "n : 42". At 10 an object or list is no longer opened but ends in "...", after 40 spaces,
// and a list shows its size, as in "l[3] ...".
INSTANTIATE_TEST_SUITE_P(
    Values, RecursivePrintTest,
    ::testing::Values(
        PrintCase{"Int", [] { return LogUtil::RecursivePrintObject("n", 42, 1); }, "    n : 42\n"},
        PrintCase{"Float", [] { return LogUtil::RecursivePrintObject("f", 0.5f, 0); }, "f : 0.5\n"},
        PrintCase{"Bool", [] { return LogUtil::RecursivePrintObject("b", true, 0); }, "b : true\n"},
        PrintCase{"Text", [] { return LogUtil::RecursivePrintObject("s", std::string("hi"), 0); }, "s : hi\n"},
        PrintCase{"EnumNumber", [] { return LogUtil::RecursivePrintObject("c", Colour::Red, 0); }, "c : 2\n"},
        PrintCase{"NullPointer", [] { return LogUtil::RecursivePrintObject("p", static_cast<Item*>(nullptr), 2); },
                  "        p : null\n"},
        PrintCase{"EmptyOptional", [] { return LogUtil::RecursivePrintObject("o", std::optional<int>{}, 0); }, "o : null\n"},
        PrintCase{"PointerToValue",
                  [] {
                      const int v = 7;
                      return LogUtil::RecursivePrintObject("p", &v, 0);
                  },
                  "p : 7\n"},
        PrintCase{"EmptyList", [] { return LogUtil::RecursivePrintObject("l", std::vector<int>{}, 0); }, "l[]\n"},
        PrintCase{"MapEntries",
                  [] { return LogUtil::RecursivePrintObject("m", std::map<std::string, int>{{"a", 1}}, 0); },
                  "m[]\n    [0]\n        first : a\n        second : 1\n"},
        PrintCase{"DeepObject", [] { return LogUtil::RecursivePrintObject("i", Item{"x", 1}, 10); },
                  std::string(40, ' ') + "i ...\n"},
        PrintCase{"DeepList", [] { return LogUtil::RecursivePrintObject("l", std::vector<int>{1, 2, 3}, 10); },
                  std::string(40, ' ') + "l[3] ...\n"}),
    ::testing::PrintToStringParamName());

TEST(RecursivePrintDepthTest, AListElevenLevelsDeepStopsExpandingAtIndentTen) {
    using L1 = std::vector<int>;
    using L2 = std::vector<L1>;
    using L3 = std::vector<L2>;
    using L4 = std::vector<L3>;
    using L5 = std::vector<L4>;
    using L6 = std::vector<L5>;
    using L7 = std::vector<L6>;
    using L8 = std::vector<L7>;
    using L9 = std::vector<L8>;
    using L10 = std::vector<L9>;
    using L11 = std::vector<L10>;
    const L11 nested{{{{{{{{{{{5, 6}}}}}}}}}}};
    const std::string text = LogUtil::RecursivePrintObject("root", nested, 0);
    std::string expected = "root[]\n";
    // root stands at indent 0 and each nested list one step deeper. Those at 1 to 9 are opened;
    // the innermost, holding 5 and 6, falls on indent 10 and shows just its size, [2].
    for (int indent = 1; indent <= 9; ++indent) expected += std::string(4 * indent, ' ') + "[0][]\n";
    expected += std::string(40, ' ') + "[0][2] ...\n";
    EXPECT_EQ(text, expected);
}

TEST(DebugUtilTest, CallSiteHelpersReportWhereTheyAreCalled) {
    // Holds the number of the line directly below, and the call to Here() must stay exactly three
    // lines after that one. A line added between them breaks the comparison. TestBody, expected as
    // the member name, is the method that the TEST macro defines.
    const int line = __LINE__ + 1;
    EXPECT_EQ(DebugUtil::GetSelfLineNumber(), line);
    EXPECT_TRUE(DebugUtil::GetSelfPath().ends_with("debug_test.cpp"));
    EXPECT_EQ(DebugUtil::GetSelfMember(), "TestBody");
    const StackFrame here = DebugUtil::Here();
    EXPECT_TRUE(here.FileName.ends_with("debug_test.cpp"));
    EXPECT_EQ(here.LineNumber, line + 3);
}

TEST(DebugUtilTest, ScriptAssetPathIsAConsoleLink) {
    EXPECT_EQ(DebugUtil::ScriptAssetPath("game/stage/StageObject.cpp", 42),
              "<a href=\"game/stage/StageObject.cpp\" line=\"42\">game/stage/StageObject.cpp:42</a>");
}

TEST(DebugUtilTest, PathsFromAssetsAreRelativeToTheDataFolder) {
    // The assets path is process-wide and there is no fixture here to reset it, so the test puts
    // the old value back at the end.
    const std::string saved = engine::Application::AssetsPath();
    engine::Application::SetAssetsPath("/proj/assets");
    EXPECT_EQ(DebugUtil::GetSelfPathFromAssets("/proj/assets/Scripts/Foo.cpp"), "Scripts/Foo.cpp");
    // A file beside the assets folder is reached by going up one level.
    EXPECT_EQ(DebugUtil::GetSelfPathFromAssets("/proj/utils/Foo.cpp"), "../utils/Foo.cpp");
    StackFrame frame;
    frame.FileName = "/proj/assets/a/b.cpp";
    EXPECT_EQ(DebugUtil::GetSelfPathFromAssets(frame), "a/b.cpp");
    engine::Application::SetAssetsPath("");
    EXPECT_EQ(DebugUtil::GetSelfPathFromAssets("/proj/utils/Foo.cpp"), "/proj/utils/Foo.cpp");
    engine::Application::SetAssetsPath(saved);
}

TEST(DebugUtilTest, GetMethodNamesTheCallerOrAFrameFurtherUp) {
    Reporter r;
    // A dot joins type and method, while the namespace keeps its "::". For a free function the
    // namespace takes the place of the type.
    EXPECT_EQ(r.Method(), "dbgtest::Reporter.Method()");
    EXPECT_EQ(r.Outer(), "dbgtest::Reporter.Outer()");
    EXPECT_EQ(FreeFunction(), "dbgtest.FreeFunction()");
}

TEST(DebugUtilTest, GetMethodOfAGivenFrame) {
    StackFrame frame;
    frame.DeclaringType = "TQUL::Manager::AdsManager";
    frame.MethodName = "ShowInterstitial";
    EXPECT_EQ(DebugUtil::GetMethod(frame), "TQUL::Manager::AdsManager.ShowInterstitial()");
    // A frame without names shows "?" for the method, and without a type there is no leading dot.
    EXPECT_EQ(DebugUtil::GetMethod(StackFrame{}), "?()");
    frame.DeclaringType.clear();
    EXPECT_EQ(DebugUtil::GetMethod(frame), "ShowInterstitial()");
}

// signature is the text to split; type and method are the two parts expected from it.
struct SignatureCase {
    const char* name;
    const char* signature;
    const char* type;
    const char* method;
};
void PrintTo(const SignatureCase& c, std::ostream* os) { *os << c.name; }

class SignatureTest : public ::testing::TestWithParam<SignatureCase> {};

TEST_P(SignatureTest, SplitsScopeAndName) {
    // Works on the text alone, without walking a stack, so forms that are hard to produce in a
    // test can be tried too.
    const StackFrame f = CallStack::FromSignature(GetParam().signature);
    EXPECT_EQ(f.DeclaringType, GetParam().type);
    EXPECT_EQ(f.MethodName, GetParam().method);
}

// The name is what follows the last "::" outside brackets. Return types, parameters, a trailing
// const, "(.resume)" and ABI tags are dropped, while template arguments stay: "void
// ns::Box<std::pair<int, int> >::Put<int>(int)" gives "ns::Box<std::pair<int, int> >" and
// "Put<int>". The call operator keeps its own "()" and loses just the parameter list after it.
INSTANTIATE_TEST_SUITE_P(
    Signatures, SignatureTest,
    ::testing::Values(SignatureCase{"Member", "ns::Type::Run(int, float)", "ns::Type", "Run"},
                      SignatureCase{"ConstMember", "ns::Type::Get() const", "ns::Type", "Get"},
                      SignatureCase{"TemplateWithReturnType", "void ns::Box<std::pair<int, int> >::Put<int>(int)",
                                    "ns::Box<std::pair<int, int> >", "Put<int>"},
                      SignatureCase{"AnonymousNamespace", "(anonymous namespace)::Helper::Do()",
                                    "(anonymous namespace)::Helper", "Do"},
                      SignatureCase{"CoroutinePart", "ns::Stage::Play(int) (.resume)", "ns::Stage", "Play"},
                      SignatureCase{"CallOperator", "ns::F()::$_0::operator()() const", "ns::F()::$_0", "operator()"},
                      SignatureCase{"AbiTag", "std::string ns::T::Name[abi:cxx11]() const", "ns::T", "Name"},
                      SignatureCase{"GlobalFunction", "main", "", "main"},
                      SignatureCase{"Empty", "", "", "?"}),
    ::testing::PrintToStringParamName());

} // namespace
