// Platform calls live in platform/ only: everywhere else asks the engine's interfaces. This reads
// the product's sources and names the file and line of every call that went around them.
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// The source with comments and the contents of string and character literals blanked out (the
// quotes stay), keeping every newline so line numbers still match.
std::string CodeOnly(const std::string& text) {
    // The copy keeps the input's length and characters are overwritten in place, so an index means
    // the same spot in both strings. Decisions read `text` and writes go to `out`, so a blank
    // already written can't change how the next character is judged.
    std::string out = text;
    enum class In { Code, LineComment, BlockComment, String, Char } in = In::Code;
    for (size_t i = 0; i < out.size(); ++i) {
        const char c = text[i];
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        switch (in) {
        case In::Code:
            if (c == '/' && next == '/') in = In::LineComment, out[i] = ' ';
            else if (c == '/' && next == '*') in = In::BlockComment, out[i] = ' ';
            else if (c == '"') in = In::String;
            else if (c == '\'') in = In::Char;
            break;
        case In::LineComment:
            // The newline ends the comment and is kept: it is what the later split into lines
            // counts.
            if (c == '\n') in = In::Code;
            else out[i] = ' ';
            break;
        case In::BlockComment:
            if (c == '*' && next == '/') {
                out[i] = out[i + 1] = ' ';
                ++i;
                in = In::Code;
            } else if (c != '\n') {
                out[i] = ' ';
            }
            break;
        case In::String:
        case In::Char:
            // A backslash takes the next character with it, so in "said \"no\"" the inner quotes
            // don't end the literal. Before a newline this branch is passed over: the backslash is
            // blanked below, the newline stays, and the literal goes on in the next line.
            if (c == '\\' && next != '\n') {
                out[i] = ' ';
                if (i + 1 < out.size()) out[++i] = ' ';
            } else if (c == (in == In::String ? '"' : '\'')) {
                in = In::Code;
            } else if (c != '\n') {
                out[i] = ' ';
            }
            break;
        }
    }
    return out;
}

// One thing that must not appear in a set of folders. The pattern is searched in one line at a
// time, so `^` means the start of that line and no pattern can span two.
struct Rule {
    const char* what;
    std::regex pattern;
    // Rules about quoted includes need the raw line: the header name sits between quotes, and
    // CodeOnly would blank it before the pattern saw it.
    bool onCode; // match the code without comments and literals, else the raw line
    std::vector<std::string> folders; // top folders the rule covers
};

const std::vector<Rule>& Rules() {
    // "platform" is absent from this list, and that absence is the whole of its exemption. A new
    // top folder is scanned only once it is named here.
    static const std::vector<std::string> product{"engine", "framework", "utils", "sdk", "game", "content", "app"};
    // Built on the first call and kept, so the patterns are compiled once however many trees are
    // scanned.
    static const std::vector<Rule> rules{
        {"an SDL, GL or EGL header outside platform/",
         std::regex(R"(^\s*#\s*include\s*[<"](SDL|GLES\d*/|EGL/|GL/|KHR/))"), false, product},
        {"an SDL call or type outside platform/", std::regex(R"(\bSDL_\w+)"), true, product},
        {"a path chosen by the platform's name (ask an engine interface instead)",
         std::regex(R"(Platform\(\)\s*[!=]=)"), true, product},
        {"the sdk included past the framework", std::regex(R"(^\s*#\s*include\s*"sdk/)"), false, {"game", "content"}},
    };
    return rules;
}

// "folder/file.cpp:12: what" for every line of the tree at `root` that breaks a rule.
std::vector<std::string> Findings(const fs::path& root) {
    // Findings come in rule order, then folder order, then whatever order the directory walk
    // gives. A line is reported once for each rule it breaks: `#include <SDL_mixer.h>` in game/
    // counts as a header and as an SDL name.
    std::vector<std::string> found;
    for (const Rule& rule : Rules()) {
        for (const std::string& folder : rule.folders) {
            // The directory iterator throws on a missing folder; skipping it lets a test tree hold
            // just the one folder it needs.
            if (!fs::is_directory(root / folder)) continue;
            for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
                const std::string ext = entry.path().extension().string();
                if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
                std::ifstream in(entry.path(), std::ios::binary);
                std::stringstream buf;
                buf << in.rdbuf();
                const std::string raw = buf.str();
                // CodeOnly gets the whole file before it is cut into lines, since a block comment
                // opened on one line may close several lines later.
                std::istringstream lines(rule.onCode ? CodeOnly(raw) : raw);
                std::string line;
                // Counting starts at 1, as editors do. The path is made relative to `root` and
                // written with forward slashes, so a finding reads the same on every platform.
                for (int n = 1; std::getline(lines, line); ++n)
                    if (std::regex_search(line, rule.pattern))
                        found.push_back(fs::relative(entry.path(), root).generic_string() + ":" + std::to_string(n) + ": " +
                                        rule.what);
            }
        }
    }
    return found;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

TEST(PlatformCalls, NoneOutsidePlatform) {
    const std::vector<std::string> found = Findings(CS_SOURCE_DIR);
    EXPECT_TRUE(found.empty()) << Joined(found);
}

// The scanner itself, over a small tree: what it must find, on which line, and what it must let be.
struct ScanCase {
    // Also the ending of the test's name, so it must be unique among the cases and hold only
    // letters, digits and underscores.
    const char* name;
    // Relative to the temporary root; its first folder decides which rules look at the file.
    const char* path;
    const char* text;
    const char* expected; // the finding, or "" for none
};

// GoogleTest finds this overload by the argument's type, and PrintToStringParamName turns what it
// prints into the test's name.
void PrintTo(const ScanCase& c, std::ostream* os) { *os << c.name; }

class PlatformCallScan : public testing::TestWithParam<ScanCase> {};

TEST_P(PlatformCallScan, NamesFileAndLine) {
    const ScanCase& c = GetParam();
    const fs::path root = cstest::TempDir("scan");
    // Stops here on an empty root, because joining the case's path to it would write the file
    // under the working directory.
    ASSERT_FALSE(root.empty());
    fs::create_directories((root / c.path).parent_path());
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the scan opens it.
    std::ofstream(root / c.path) << c.text;
    const std::vector<std::string> found = Findings(root);
    // Removed before the checks, so the tree is gone whether they pass or fail.
    fs::remove_all(root);
    // The whole list is compared, so a case with a finding must break exactly one rule on exactly
    // one line.
    if (*c.expected) EXPECT_EQ(found, std::vector<std::string>{c.expected});
    else EXPECT_TRUE(found.empty()) << Joined(found);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlatformCallScan,
    testing::Values(
        ScanCase{"SdlHeaderInSdk", "sdk/link/Opener.cpp", "#include \"x.h\"\n#include <SDL.h>\n",
                 "sdk/link/Opener.cpp:2: an SDL, GL or EGL header outside platform/"},
        ScanCase{"GlesHeaderInEngine", "engine/render/Draw.cpp", "\n\n #  include <GLES3/gl3.h>\n",
                 "engine/render/Draw.cpp:3: an SDL, GL or EGL header outside platform/"},
        ScanCase{"SdlCallInGame", "game/ui/Link.cpp", "void F() {\n    SDL_OpenURL(u);\n}\n",
                 "game/ui/Link.cpp:2: an SDL call or type outside platform/"},
        ScanCase{"SdlTypeInApp", "app/main.cpp", "int main() { SDL_Haptic* h = nullptr; }\n",
                 "app/main.cpp:1: an SDL call or type outside platform/"},
        ScanCase{"PlatformNameCheck", "sdk/vibrator/V.cpp", "/* a */\nif (engine::Application::Platform() != \"sdl\") {}\n",
                 "sdk/vibrator/V.cpp:2: a path chosen by the platform's name (ask an engine interface instead)"},
        ScanCase{"SdkFromGame", "game/ui/shop/Shop.h", "#include \"sdk/link/LinkOpener.h\"\n",
                 "game/ui/shop/Shop.h:1: the sdk included past the framework"},
        ScanCase{"SdkFromFramework", "framework/ads/Ads.cpp", "#include \"sdk/ads/MediationNetwork.h\"\n", ""},
        ScanCase{"SdlInPlatform", "platform/sdl/SdlDevice.cpp", "#include <SDL.h>\nvoid F() { SDL_OpenURL(u); }\n", ""},
        ScanCase{"SdlNamedInComments", "engine/audio/Clock.h",
                 "// the SDL backend, SDL_mixer\n/* SDL_OpenURL(x)\n   SDL_Quit() */ int x;\n", ""},
        ScanCase{"SdlNamedInAString", "engine/core/Log.cpp", "const char* s = \"SDL_GetError() said \\\"no\\\"\";\n", ""}),
    testing::PrintToStringParamName());

} // namespace
