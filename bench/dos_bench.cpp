// Bytes of VORNEL.COM beside the hand-written anchor, and for each
// processor the instructions from entry to int 21h and the stack that a
// run takes, on the simulated PC of the DOS tests.
#include "pc.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

constexpr Cpu cpus[] = {Cpu::i8088, Cpu::i80186, Cpu::i80286, Cpu::i386};

std::vector<uint8_t> read(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void row(const char* name, const char* path)
{
    const auto image = read(path);
    std::printf("%-14s %5zu", name, image.size());
    for (const Cpu cpu : cpus) {
        Machine machine;
        machine.cpu = cpu;
        const Trace trace = Pc(machine).run(image);
        std::printf("  %5llu %5d", static_cast<unsigned long long>(trace.instructions),
                    trace.stack_bytes);
        if (!trace.violations.empty() || trace.return_code != 0)
            std::printf(" (did not run cleanly)");
    }
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: dos_bench VORNEL.COM ANCHOR.COM\n");
        return 2;
    }
    std::printf("%-20s", "");
    for (const Cpu cpu : cpus)
        std::printf("  %11s", name(cpu));
    std::printf("\n%-14s %5s", "program", "bytes");
    for (size_t i = 0; i < std::size(cpus); ++i)
        std::printf("  %5s %5s", "instr", "stack");
    std::printf("\n");
    row("hand-written", argv[2]);
    row("VORNEL.COM", argv[1]);
    return 0;
}
