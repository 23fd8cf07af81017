// A simulated IBM PC for one .COM program: an x86 processor (unicorn,
// held to the instructions and FLAGS of the one chosen, see cpu.h), 1 MiB
// of memory, the BIOS video services over a colour text screen with a
// cursor per page, and of DOS only what a .COM program may need: its
// loader, int 21h function 4Ch to end with a return code (which DOS 1 does
// not have) and int 20h to end without one. Everything
// the program asks for is recorded, and anything else it does is a
// violation.
#ifndef VORNEL_TESTS_PC_H
#define VORNEL_TESTS_PC_H

#include "cpu.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unicorn/unicorn.h>
#include <vector>

struct Machine {
    int rows = 25;      // 25, 43 or 50: 80-column colour text mode
    int columns = 80;   // or 40, with 25 rows
    int cursor_row = 0; // of page 0; the other pages have cursors of their own
    int cursor_col = 0;
    uint16_t cursor_shape = 0x0607; // CH = start line, CL = end line; 2000h hides it
    std::string command_tail;       // as typed after the program's name
    uint16_t sp = 0xFFFE;           // DOS gives less when memory is short
    bool junk_registers = false;    // all that DOS leaves undefined, set to junk, DF set
    bool bios_destroys = false;     // int 10h returns with EAX, EBP, ESI and EDI destroyed
    bool bel_moves_cursor = false;  // a teletype that advances the cursor for BEL too
    bool dos1 = false;              // int 21h returns from function 4Ch, as DOS 1 does
    Cpu cpu = Cpu::i386;
};

struct VideoCall {
    uint8_t ah, al, bh;
    uint16_t dx;
    bool operator==(const VideoCall&) const = default;
};

struct Trace {
    bool exited = false;  // through int 21h function 4Ch, or int 20h with CS at the PSP
    int return_code = -1; // AL of the 4Ch call
    std::vector<VideoCall> video_calls;
    std::vector<std::string> violations;
    int beeps = 0;
    uint64_t instructions = 0;         // from the entry up to and including the exit call
    int stack_bytes = 0;               // the deepest the stack went, interrupt frames included
    std::vector<uint16_t> ips;         // the offset of each instruction run, in order
    std::optional<uint16_t> lacked_at; // the first instruction the processor does not have
};

class Pc {
  public:
    explicit Pc(const Machine& machine);
    ~Pc();
    Pc(const Pc&) = delete;
    Pc& operator=(const Pc&) = delete;

    // Loads the image as DOS does and runs it to its end.
    Trace run(const std::vector<uint8_t>& image);

    std::vector<uint8_t> screen() const; // characters and attributes of page 0
    uint16_t cursor(int page) const;     // DH = row, DL = column, from the BIOS data area
    uint16_t cursor_shape() const;       // as int 10h function 03h returns it in CX

    static constexpr uint16_t psp_segment = 0x1234;

  private:
    static void on_interrupt(uc_engine* uc, uint32_t number, void* self);
    static void on_instruction(uc_engine* uc, uint64_t address, uint32_t size, void* self);
    static void on_write(uc_engine* uc, uc_mem_type type, uint64_t address, int size, int64_t value,
                         void* self);
    void video_bios();
    void teletype(uint8_t ch);
    void scroll_up();
    uint32_t reg(uc_x86_reg reg) const;
    void set_reg(uc_x86_reg reg, uint32_t value);
    uint16_t peek16(uint32_t address) const;
    void poke16(uint32_t address, uint16_t value);

    Machine machine_;
    uc_engine* uc_ = nullptr;
    Trace* trace_ = nullptr;
    size_t image_size_ = 0;
    bool pushf_done_ = false;
    uint16_t initial_sp_ = 0;
};

#endif
