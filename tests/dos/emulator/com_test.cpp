// VORNEL.COM on a simulated PC, loaded as DOS loads it: it reads the cursor
// of page 0, hands BEL to the teletype, sets the cursor back, and ends with
// return code 0 - nothing else, on any screen, processor, BIOS or DOS, and only
// with instructions that the processor has.
#include "pc.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <tuple>

// Found by GoogleTest through the argument's namespace.
void PrintTo(Cpu cpu, std::ostream* out) { *out << name(cpu); }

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
    {"bottom_right_of_40_by_25", with([](Machine& m) {
         m.columns = 40;
         m.cursor_row = 24;
         m.cursor_col = 39;
     })},
    {"two_runs", at(25, 24, 79), 2},
    // Function 03h returns the shape in CX: none of these has BEL's 07h in CL.
    {"hidden_cursor", with([](Machine& m) { m.cursor_shape = 0x2000; })},
    {"mda_cursor", with([](Machine& m) { m.cursor_shape = 0x0B0C; })},
    {"block_cursor", with([](Machine& m) { m.cursor_shape = 0x000F; })},
    {"bios_destroys_ax_bp_si_di", with([](Machine& m) { m.bios_destroys = true; })},
    {"teletype_moves_cursor_on_bel", with([](Machine& m) { m.bel_moves_cursor = true; })},
    {"junk_in_undefined_registers", with([](Machine& m) { m.junk_registers = true; })},
    {"everything_hostile", with([](Machine& m) {
         m.junk_registers = m.bios_destroys = m.bel_moves_cursor = true;
         m.cursor_shape = 0x000D; // an EGA block: CR in CL
     })},
    {"little_memory", with([](Machine& m) { m.sp = 0x0180; })},
    {"dos1_returns_from_4ch", with([](Machine& m) { m.dos1 = true; })},
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class Com : public testing::TestWithParam<std::tuple<Case, Cpu>> {};

TEST_P(Com, RingsThroughTheBiosAndEndsWithZero)
{
    const auto& [c, cpu] = GetParam();
    Machine machine = c.machine;
    machine.cpu = cpu;
    Pc pc(machine);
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
    EXPECT_EQ(pc.cursor_shape(), c.machine.cursor_shape);
    for (int page = 1; page < 8; ++page)
        EXPECT_EQ(pc.cursor(page), other_pages[page]) << "page " << page;
    EXPECT_TRUE(pc.screen() == screen) << "the screen changed";
}

INSTANTIATE_TEST_SUITE_P(Starts, Com,
                         testing::Combine(testing::ValuesIn(cases),
                                          testing::Values(Cpu::i8088, Cpu::i80186, Cpu::i80286,
                                                          Cpu::i386)),
                         [](const auto& info) {
                             return std::string(std::get<Case>(info.param).name) + "_on_" +
                                    name(std::get<Cpu>(info.param));
                         });

// The guard against instructions a processor lacks can fail: with the
// processor check's verdict patched to always take the 386 side, the 8086
// is stopped at the first instruction of that side. The check's jump is
// where a run on the 8086 and one on the 386 part.
TEST(ProcessorGuard, StopsAn8086ThatSkipsTheCheck)
{
    std::vector<uint8_t> bytes = image();
    Machine on_8086, on_386;
    on_8086.cpu = Cpu::i8086;
    const Trace old_run = Pc(on_8086).run(bytes), new_run = Pc(on_386).run(bytes);
    ASSERT_EQ(old_run.violations, std::vector<std::string>{});
    const auto [old_ip, new_ip] = std::mismatch(old_run.ips.begin(), old_run.ips.end(),
                                                new_run.ips.begin(), new_run.ips.end());
    ASSERT_TRUE(old_ip != old_run.ips.begin() && old_ip != old_run.ips.end() &&
                new_ip != new_run.ips.end())
        << "the runs do not part";
    const uint16_t jump = old_ip[-1], to_386_side = *new_ip;
    const size_t at = jump - 0x100u;
    ASSERT_TRUE(bytes[at] >= 0x70 && bytes[at] <= 0x7F) << "not a short conditional jump";
    bytes[at] = 0xEB; // JMP short
    bytes[at + 1] = static_cast<uint8_t>(to_386_side - (jump + 2));

    const Trace unchecked = Pc(on_8086).run(bytes);
    EXPECT_EQ(unchecked.lacked_at, to_386_side);
    EXPECT_FALSE(unchecked.exited);
    EXPECT_TRUE(unchecked.video_calls.empty());
    EXPECT_EQ(Pc(on_386).run(bytes).violations, std::vector<std::string>{})
        << "the patch broke the 386 side";
}

} // namespace
