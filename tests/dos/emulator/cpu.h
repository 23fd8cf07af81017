// The x86 processors the simulated PC can be, as far as a real-mode
// program can tell them apart: the instructions each one has, and how it
// reads back FLAGS bits 12-15. Unicorn itself runs everything as a 386.
#ifndef VORNEL_TESTS_CPU_H
#define VORNEL_TESTS_CPU_H

#include <cstdint>
#include <span>

enum class Cpu { i8086, i8088, i80186, i80286, i386 };

const char* name(Cpu cpu);

// What the instruction in `code` needs that the processor does not have,
// or nullptr when it has it.
const char* lacking(Cpu cpu, std::span<const uint8_t> code);

// FLAGS as PUSHF stores them, from what a 386 would store.
uint16_t flags_as_pushed(Cpu cpu, uint16_t flags);

#endif
