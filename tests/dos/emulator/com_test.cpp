// VORNEL.COM on a simulated PC, loaded as DOS loads it: it reads the cursor
// of page 0, hands BEL to the teletype, sets the cursor back, and ends with
// return code 0 - nothing else, on any screen, processor or BIOS.
#include "pc.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

// Found by GoogleTest through the argument's namespace.
void PrintTo(Cpu cpu, std::ostream* out) { *out << (cpu == Cpu::i8086 ? "i8086" : "i80286"); }

namespace {

std::vector<uint8_t> image()
{
    const char* other = std::getenv("VORNEL_COM_UNDER_TEST");
    std::ifstream in(other ? other : VORNEL_COM, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    if (bytes.empty())
        ADD_FAILURE() << "cannot read the image";
    return bytes;
}

struct Case {
    const char* name;
    Machine machine;
    int runs = 1;
};

Machine at(int rows, int row, int col)
{
    Machine machine;
    machine.rows = rows;
    machine.cursor_row = row;
    machine.cursor_col = col;
    return machine;
}

template <typename Change> Machine with(Change change)
{
    Machine machine = at(25, 10, 40);
    change(machine);
    return machine;
}

const Case cases[] = {
    {"plain", at(25, 10, 40)},
    {"arguments", with([](Machine& m) { m.command_tail = " a b /c --help"; })},
    {"longest_command_tail",
     with([](Machine& m) { m.command_tail = " " + std::string(125, 'x'); })},
    {"cursor_home", at(25, 0, 0)},
    {"last_column", at(25, 5, 79)},
    {"last_row_of_25", at(25, 24, 0)},
    {"bottom_right_of_25", at(25, 24, 79)},
    {"bottom_right_of_43", at(43, 42, 79)},
    {"bottom_right_of_50", at(50, 49, 79)},
    {"last_row_of_50", at(50, 49, 0)},
    {"two_runs", at(25, 24, 79), 2},
    {"bios_destroys_ax_bp_si_di", with([](Machine& m) { m.bios_destroys = true; })},
    {"teletype_moves_cursor_on_bel", with([](Machine& m) { m.bel_moves_cursor = true; })},
    {"junk_in_undefined_registers", with([](Machine& m) { m.junk_registers = true; })},
    {"everything_hostile",
     with([](Machine& m) { m.junk_registers = m.bios_destroys = m.bel_moves_cursor = true; })},
    {"little_memory", with([](Machine& m) { m.sp = 0x0180; })},
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class Com : public testing::TestWithParam<Case> {};

TEST_P(Com, RingsThroughTheBiosAndEndsWithZero)
{
    const Case& c = GetParam();
    Pc pc(c.machine);
    const auto screen = pc.screen();
    const uint16_t cursor = static_cast<uint16_t>(c.machine.cursor_row << 8 | c.machine.cursor_col);
    ASSERT_EQ(pc.cursor(0), cursor);
    uint16_t other_pages[8];
    for (int page = 1; page < 8; ++page)
        other_pages[page] = pc.cursor(page);

    for (int i = 0; i < c.runs; ++i) {
        const Trace run = pc.run(image());
        ASSERT_EQ(run.video_calls.size(), 3u);
        const VideoCall &read = run.video_calls[0], &bell = run.video_calls[1],
                        &put_back = run.video_calls[2];
        EXPECT_EQ(read.ah, 0x03);
        EXPECT_EQ(read.bh, 0x00) << "not page 0";
        EXPECT_EQ(bell.ah, 0x0E);
        EXPECT_EQ(bell.al, 0x07);
        EXPECT_EQ(put_back, (VideoCall{0x02, put_back.al, 0x00, cursor}));
        EXPECT_EQ(run.beeps, 1);
        EXPECT_TRUE(run.exited);
        EXPECT_EQ(run.return_code, 0);
        EXPECT_EQ(run.violations, std::vector<std::string>{});
    }
    EXPECT_EQ(pc.cursor(0), cursor);
    for (int page = 1; page < 8; ++page)
        EXPECT_EQ(pc.cursor(page), other_pages[page]) << "page " << page;
    EXPECT_TRUE(pc.screen() == screen) << "the screen changed";
}

INSTANTIATE_TEST_SUITE_P(Starts, Com, testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

// On an 8086 or an 80286 the 386 code must never run: the program ends at
// once with return code 0 and leaves the screen alone.
class OlderProcessor : public testing::TestWithParam<Cpu> {};

TEST_P(OlderProcessor, EndsWithZeroWithoutRunning386Code)
{
    Machine machine = at(25, 10, 40);
    machine.cpu = GetParam();
    Pc pc(machine);
    const Trace run = pc.run(image());
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(run.return_code, 0);
    EXPECT_FALSE(run.ran_386_code);
    EXPECT_TRUE(run.video_calls.empty());
    EXPECT_GT(run.instructions, 0u);
    EXPECT_EQ(run.violations, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Cpus, OlderProcessor, testing::Values(Cpu::i8086, Cpu::i80286),
                         [](const auto& info) {
                             return std::string(info.param == Cpu::i8086 ? "i8086" : "i80286");
                         });

} // namespace
