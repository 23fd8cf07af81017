#include "cpu.h"

#include <algorithm>
#include <array>

namespace {

// Prefixes every x86 has: segment overrides, LOCK, REPNE and REP.
constexpr std::array<uint8_t, 7> old_prefixes = {0x26, 0x2E, 0x36, 0x3E, 0xF0, 0xF2, 0xF3};

// First bytes that an older processor does not decode as a newer one does.
struct Addition {
    uint8_t first, last;
    Cpu since;
    const char* what;
};
constexpr Addition additions[] = {
    {0x0F, 0x0F, Cpu::i386, "0Fh opcodes"},
    {0x64, 0x65, Cpu::i386, "FS or GS prefix"},
    {0x66, 0x66, Cpu::i386, "operand-size prefix"},
    {0x67, 0x67, Cpu::i386, "address-size prefix"},
    {0x60, 0x61, Cpu::i80186, "PUSHA or POPA"},
    {0x62, 0x62, Cpu::i80186, "BOUND"},
    {0x68, 0x68, Cpu::i80186, "PUSH immediate"},
    {0x6A, 0x6A, Cpu::i80186, "PUSH immediate"},
    {0x69, 0x69, Cpu::i80186, "IMUL immediate"},
    {0x6B, 0x6B, Cpu::i80186, "IMUL immediate"},
    {0x6C, 0x6F, Cpu::i80186, "INS or OUTS"},
    {0xC0, 0xC1, Cpu::i80186, "shift or rotate by an immediate"},
    {0xC8, 0xC9, Cpu::i80186, "ENTER or LEAVE"},
};

} // namespace

const char* name(Cpu cpu)
{
    switch (cpu) {
    case Cpu::i8086: return "8086";
    case Cpu::i8088: return "8088";
    case Cpu::i80186: return "80186";
    case Cpu::i80286: return "80286";
    case Cpu::i386: return "386";
    }
    return "?";
}

const char* lacking(Cpu cpu, std::span<const uint8_t> code)
{
    const auto op = std::find_if(code.begin(), code.end(), [](uint8_t byte) {
        return std::find(old_prefixes.begin(), old_prefixes.end(), byte) == old_prefixes.end();
    });
    if (op == code.end())
        return nullptr;
    for (const Addition& addition : additions)
        if (*op >= addition.first && *op <= addition.last && cpu < addition.since)
            return addition.what;
    return nullptr;
}

uint16_t flags_as_pushed(Cpu cpu, uint16_t flags)
{
    switch (cpu) {
    case Cpu::i8086:
    case Cpu::i8088:
    case Cpu::i80186: return flags | 0xF000; // bits 12-15 always set
    case Cpu::i80286: return flags & 0x0FFF; // always clear in real mode
    case Cpu::i386: break;                   // IOPL and NT as set, bit 15 clear
    }
    return flags;
}
