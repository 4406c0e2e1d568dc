// A data folder the game may not write to: it says so plainly, plays on with the progress already
// stored there, and exits normally. The run is made as an unprivileged user when the tests run as
// root, since root writes through the permission bits.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include "support/Binary.h"

namespace fs = std::filesystem;

namespace {

constexpr int kExecFailed = 127;

// Runs the binary with args as user 65534 when we are root; returns its output (both streams) and
// its wait status.
std::string RunUnprivileged(const std::vector<std::string>& args, int& status) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        dup2(fds[1], STDOUT_FILENO);
        dup2(fds[1], STDERR_FILENO);
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(kExecFailed);
        std::vector<char*> argv{const_cast<char*>(CS_BINARY)};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(CS_BINARY, argv.data());
        _exit(kExecFailed);
    }
    close(fds[1]);
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    waitpid(pid, &status, 0);
    return out;
}

TEST(ReadOnlyDataFolder, TheGameSaysSoAndPlaysOnWithTheStoredProgress) {
    const fs::path dir = cstest::TempDir("readonly");
    ASSERT_FALSE(dir.empty());
    int rc = 0;
    const auto first = cstest::Lines(cstest::RunCribsheet(
        "--headless --autoplay --bot-risk 0 --stages 1 --seed 1 --time-url '' --data-dir " + dir.string(), rc));
    ASSERT_EQ(cstest::ExitCode(rc), 0);
    ASSERT_EQ(nlohmann::json::parse(first.back())["final_stage"], 2);

    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    int status = 0;
    const std::string out = RunUnprivileged({"--headless", "--autoplay", "--bot-risk", "0", "--stages", "1", "--seed",
                                             "1", "--time-url", "", "--data-dir", dir.string()},
                                            status);
    fs::permissions(dir, fs::perms::owner_all);
    std::error_code ec;
    if (WIFEXITED(status) && WEXITSTATUS(status) == kExecFailed && out.empty()) {
        fs::remove_all(dir, ec);
        GTEST_SKIP() << "the binary cannot be run as an unprivileged user on this machine";
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    EXPECT_NE(out.find("the data folder " + dir.string() + " is read-only"), std::string::npos) << out;
    EXPECT_NE(out.find("progress will not be saved"), std::string::npos) << out;
    EXPECT_EQ(out.find("integrity check"), std::string::npos) << out;
    // It played stage 2: the progress stored before was read.
    EXPECT_NE(out.find("stage 2: won"), std::string::npos) << out;
    EXPECT_NE(out.find("\"final_stage\":3"), std::string::npos) << out;
    fs::remove_all(dir, ec);
}

} // namespace
