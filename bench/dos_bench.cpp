// Bytes of VORNEL.COM beside the hand-written anchor and its goal, and for
// each processor the instructions from entry to int 21h and the stack that
// a run takes, on the simulated PC of the DOS tests. A run that does not
// end cleanly prints no figures and fails the bench.
#include "pc.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

constexpr Cpu cpus[] = {Cpu::i8088, Cpu::i80186, Cpu::i80286, Cpu::i386};

std::vector<uint8_t> read(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The row of the program at PATH, or false, saying why, when it has none.
bool row(const char* program, const char* path)
{
    const auto image = read(path);
    if (image.empty()) {
        std::fprintf(stderr, "dos_bench: cannot read %s\n", path);
        return false;
    }
    std::string figures;
    for (const Cpu cpu : cpus) {
        Machine machine;
        machine.cpu = cpu;
        const Trace trace = Pc(machine).run(image);
        if (!trace.violations.empty() || trace.return_code != 0) {
            std::fprintf(stderr,
                         "dos_bench: %s did not run cleanly on the %s (return code %d%s%s)\n", path,
                         name(cpu), trace.return_code, trace.violations.empty() ? "" : ", ",
                         trace.violations.empty() ? "" : trace.violations.front().c_str());
            return false;
        }
        char cell[32];
        std::snprintf(cell, sizeof cell, "  %5llu %5d",
                      static_cast<unsigned long long>(trace.instructions), trace.stack_bytes);
        figures += cell;
    }
    std::printf("%-14s %5zu%s\n", program, image.size(), figures.c_str());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: dos_bench VORNEL.COM ANCHOR.COM GOAL_BYTES\n");
        return 2;
    }
    std::printf("%-20s", "");
    for (const Cpu cpu : cpus)
        std::printf("  %11s", name(cpu));
    std::printf("\n%-14s %5s", "program", "bytes");
    for (size_t i = 0; i < std::size(cpus); ++i)
        std::printf("  %5s %5s", "instr", "stack");
    std::printf("\n");
    if (!row("hand-written", argv[2]) || !row("VORNEL.COM", argv[1]))
        return 1;
    const long goal = std::strtol(argv[3], nullptr, 10);
    const long bytes = static_cast<long>(read(argv[1]).size());
    if (bytes > goal)
        std::printf("VORNEL.COM is %ld bytes, %ld over its goal of %ld: find what grew\n", bytes,
                    bytes - goal, goal);
    else
        std::printf("VORNEL.COM is %ld bytes, within its goal of %ld\n", bytes, goal);
    return 0;
}
