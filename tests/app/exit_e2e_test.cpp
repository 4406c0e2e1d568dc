// Runs that end while sound files are still being read, over damaged copies of them, end cleanly
// every time: status 0 and no sanitizer report.
#include <filesystem>
#include <fstream>
#include <string>
#include <gtest/gtest.h>
#include "support/Binary.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

TEST(Exit, RunsEndingWhileDamagedSoundsLoadExitCleanlyEveryTime) {
    const fs::path dir = cstest::TempDir("exit");
    ASSERT_FALSE(dir.empty());
    // The binary takes the assets beside it, so a copy of both lets the sounds be damaged.
    fs::copy(CS_ASSETS_DIR, dir / "assets", fs::copy_options::recursive);
    fs::copy_file(CS_BINARY, dir / "cribsheet");
    fs::permissions(dir / "cribsheet", fs::perms::owner_all, fs::perm_options::add);
    int damaged = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dir / "assets" / "Sound")) {
        if (entry.path().extension() != ".wav") continue;
        fs::resize_file(entry.path(), 20); // cut inside its header
        ++damaged;
    }
    ASSERT_GT(damaged, 0);

    const std::string binary = (dir / "cribsheet").string();
    int noticed = 0;
    for (int run = 1; run <= 50; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        // The main scene asks for its sounds about 35 frames in: runs of 30 to 44 frames end
        // before, during and after those reads.
        const std::string args = " --headless --time-url '' --frames " + std::to_string(30 + run % 15) +
                                 " --data-dir " + (dir / "data").string() + " 2>&1";
        FILE* p = popen((binary + args).c_str(), "r");
        ASSERT_NE(p, nullptr);
        std::string out;
        char buf[4096];
        while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        const int status = pclose(p);
        ASSERT_EQ(cstest::ExitCode(status), 0) << out;
        ASSERT_EQ(out.find("Sanitizer"), std::string::npos) << out;
        ASSERT_EQ(out.find("runtime error"), std::string::npos) << out;
        if (out.find("could not decode audio") != std::string::npos) ++noticed;
    }
    EXPECT_GT(noticed, 0) << "no run got as far as decoding a damaged sound";
    std::error_code ec;
    fs::remove_all(dir, ec);
}

} // namespace
