// Bytes, instructions and stack of VORNEL.COM beside the hand-written
// anchor, both run on the simulated PC of the DOS tests.
#include "pc.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

std::vector<uint8_t> read(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void row(const char* name, const char* path)
{
    const auto image = read(path);
    Pc pc(Machine{});
    const Trace trace = pc.run(image);
    std::printf("%-16s %6zu %13llu %12d%s\n", name, image.size(),
                static_cast<unsigned long long>(trace.instructions), trace.stack_bytes,
                trace.violations.empty() && trace.return_code == 0 ? ""
                                                                   : "  (did not run cleanly)");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: dos_bench VORNEL.COM ANCHOR.COM\n");
        return 2;
    }
    std::printf("%-16s %6s %13s %12s\n", "program", "bytes", "instructions", "stack bytes");
    row("hand-written", argv[2]);
    row("VORNEL.COM", argv[1]);
    return 0;
}
