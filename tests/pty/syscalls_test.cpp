// What the program asks of the kernel, traced with strace while it runs on
// a real terminal: it opens nothing but the controlling terminal, reads
// nothing at all, and writes one byte, to that terminal only. And, with
// strace holding a call back as a loaded machine may, that it still ends.
#include "session.h"
#include "terminal.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <termios.h>
#include <unistd.h>

namespace {

struct Call {
    std::string name, args;
    long result;
};

// The program under strace with these options, its output to `log`.
Launch under_strace(std::vector<std::string> options, const std::string& log,
                    const std::vector<std::string>& args, const std::vector<std::string>& env)
{
    const char* other = std::getenv("VORNEL_UNDER_TEST");
    Launch launch;
    launch.program = STRACE_PATH;
    launch.args = {"-qq", "-f", "-o", log};
    launch.args.insert(launch.args.end(), options.begin(), options.end());
    launch.args.push_back(other ? other : VORNEL_PATH);
    launch.args.insert(launch.args.end(), args.begin(), args.end());
    launch.env = env;
    return launch;
}

std::vector<Call> trace_of(const std::vector<std::string>& args,
                           const std::vector<std::string>& env)
{
    std::string log = testing::TempDir() + "vornel-strace-XXXXXX";
    close(mkstemp(log.data()));
    // Only the calls that name a file or use a descriptor: the rest (signal
    // masks, the C library's own start-up) say nothing of what is read.
    const Launch launch = under_strace({"-e", "trace=%file,%desc"}, log, args, env);
    Terminal terminal(24, 80);
    const Outcome outcome = run(launch, terminal, 10000);
    EXPECT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.exit_status, 0);
    EXPECT_EQ(terminal.drain(), "\a");

    std::vector<Call> calls;
    const std::regex line(R"(^\d+\s+(\w+)\((.*)\)\s+=\s+(-?\d+).*$)");
    std::ifstream in(log);
    for (std::string text; std::getline(in, text);) {
        std::smatch m;
        if (std::regex_match(text, m, line))
            calls.push_back({m[1], m[2], std::stol(m[3])});
        else if (text.find("exit_group") == std::string::npos)
            ADD_FAILURE() << "unexpected trace line: " << text;
    }
    unlink(log.c_str());
    return calls;
}

TEST(Syscalls, OpensOnlyTheTerminalReadsNothingWritesOneByte)
{
    const auto calls = trace_of({"--help", "/etc/passwd"},
                                {"TERM=xterm", "TERMINFO=/usr/share/terminfo", "HOME=/root"});
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().name, "execve");

    long tty = -1;
    int writes = 0;
    for (const Call& call : calls) {
        const std::string shown = call.name + "(" + call.args + ")";
        if (call.name == "readlink" && call.args.starts_with("\"/proc/self/exe\""))
            continue; // glibc's static start-up looks up its own executable

        EXPECT_EQ(call.name.find("read"), std::string::npos) << shown;
        if (call.name == "execve") {
        } else if (call.name == "open" || call.name == "openat") {
            EXPECT_NE(call.args.find("\"/dev/tty\""), std::string::npos) << shown;
            tty = call.result;
        } else if (call.name.starts_with("write") || call.name.starts_with("pwrite")) {
            ++writes;
            EXPECT_EQ(call.args, std::to_string(tty) + ", \"\\7\", 1") << shown;
        } else {
            EXPECT_EQ(call.args.find('"'), std::string::npos) << "names a file: " << shown;
        }
    }
    EXPECT_EQ(writes, 1);
}

// The timer's first expiry before the write has begun: strace returns from
// the call that arms it 150 ms late, past the 100 ms. Only the repeat can
// then interrupt the write on a suspended terminal.
TEST(Syscalls, EndsWhenTheTimerExpiresBeforeTheWrite)
{
    Terminal terminal(24, 80);
    tcflow(terminal.slave(), TCOOFF);
    const Launch launch =
        under_strace({"-e", "inject=setitimer:delay_exit=150000:when=1"}, "/dev/null", {}, {});
    const Outcome outcome = run(launch, terminal, 1000);
    EXPECT_TRUE(outcome.ended) << "still running after 1000 ms";
    EXPECT_EQ(outcome.exit_status, 0);
    tcflow(terminal.slave(), TCOON);
    EXPECT_EQ(terminal.drain(), "");
}

} // namespace
