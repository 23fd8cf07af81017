/*
 * Runs a .COM image in a Unicorn engine and judges it through three hooks. The constructor maps 1
 * MiB, installs the hooks and fills the BIOS data area and the screen; run() then writes the
 * program's 64 KiB segment, sets the registers and starts emulation. While it runs, the hooks
 * record into the Trace behind trace_ and may stop the engine. Cursors and screen live in emulated
 * memory, not in members, so they carry over from one run to the next on the same Pc.
 */
#include "pc.h"

#include <cstdio>
#include <stdexcept>

namespace {

constexpr uint32_t bios_data = 0x400;
constexpr uint32_t video_memory = 0xB8000;
constexpr uint32_t segment_base = Pc::psp_segment * 16u;

std::string hex(unsigned value, int digits = 2)
{
    char text[16];
    std::snprintf(text, sizeof text, "%0*Xh", digits, value);
    return text;
}

// For failures of the simulator's own setup, which throw; what the program does wrong goes into
// Trace::violations instead.
void check(uc_err err, const char* what)
{
    if (err != UC_ERR_OK)
        throw std::runtime_error(std::string(what) + ": " + uc_strerror(err));
}

} // namespace

Pc::Pc(const Machine& machine) : machine_(machine)
{
    check(uc_open(UC_ARCH_X86, UC_MODE_16, &uc_), "uc_open");
    check(uc_mem_map(uc_, 0, 0x100000, UC_PROT_ALL), "uc_mem_map");
    uc_hook hook;
    // A begin of 1 above an end of 0 makes Unicorn apply the hook to every address. The hooks keep
    // this pointer, so the object must stay where it is.
    check(uc_hook_add(uc_, &hook, UC_HOOK_INTR, reinterpret_cast<void*>(on_interrupt), this, 1, 0),
          "hook interrupts");
    check(
        uc_hook_add(uc_, &hook, UC_HOOK_CODE, reinterpret_cast<void*>(on_instruction), this, 1, 0),
        "hook code");
    check(uc_hook_add(uc_, &hook, UC_HOOK_MEM_WRITE, reinterpret_cast<void*>(on_write), this, 1, 0),
          "hook writes");

    // The BIOS data area of a colour text mode: 3 with 80 columns, 1 with 40.
    const uint8_t mode = machine.columns == 40 ? 1 : 3;
    uc_mem_write(uc_, bios_data + 0x49, &mode, 1);
    poke16(bios_data + 0x4A, machine.columns);
    // Bytes per page: 25 rows of 80 take 4000 and fit 1000h; 43 rows take 6880 and need 2000h.
    poke16(bios_data + 0x4C, machine.rows * machine.columns * 2 <= 0x1000 ? 0x1000 : 0x2000);
    poke16(bios_data + 0x60, machine.cursor_shape);
    const uint8_t last_row = static_cast<uint8_t>(machine.rows - 1);
    uc_mem_write(uc_, bios_data + 0x84, &last_row, 1);
    for (int page = 0; page < 8; ++page) // other pages' cursors differ from page 0's
        poke16(bios_data + 0x50 + 2 * page, static_cast<uint16_t>((page * 3) << 8 | page * 7));
    // Must follow the loop, which has just set page 0's cursor to 0.
    poke16(bios_data + 0x50, static_cast<uint16_t>(machine.cursor_row << 8 | machine.cursor_col));

    // A screen full of text in mixed colours.
    std::vector<uint8_t> text(static_cast<size_t>(machine.rows * machine.columns * 2));
    for (size_t i = 0; i < text.size(); i += 2) {
        // Characters run from '!' to 'z', never a blank, and the background changes with each row
        // (row 3 has attribute 37h), so a drawn character or a scroll shows up when screens are
        // compared.
        text[i] = static_cast<uint8_t>('!' + (i / 2) % 90);
        text[i + 1] = static_cast<uint8_t>(0x07 + (i / 2 / machine.columns) % 8 * 0x10);
    }
    uc_mem_write(uc_, video_memory, text.data(), text.size());
}

Pc::~Pc() { uc_close(uc_); }

uint32_t Pc::reg(uc_x86_reg reg) const
{
    // Zeroed first because Unicorn fills only 16 bits for a segment register.
    uint32_t value = 0;
    uc_reg_read(uc_, reg, &value);
    return value;
}

void Pc::set_reg(uc_x86_reg reg, uint32_t value) { uc_reg_write(uc_, reg, &value); }

uint16_t Pc::peek16(uint32_t address) const
{
    uint8_t bytes[2];
    uc_mem_read(uc_, address, bytes, 2);
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

void Pc::poke16(uint32_t address, uint16_t value)
{
    const uint8_t bytes[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
    uc_mem_write(uc_, address, bytes, 2);
}

std::vector<uint8_t> Pc::screen() const
{
    std::vector<uint8_t> text(static_cast<size_t>(machine_.rows * machine_.columns * 2));
    uc_mem_read(uc_, video_memory, text.data(), text.size());
    return text;
}

uint16_t Pc::cursor(int page) const { return peek16(bios_data + 0x50 + 2 * page); }

uint16_t Pc::cursor_shape() const { return peek16(bios_data + 0x60); }

Trace Pc::run(const std::vector<uint8_t>& image)
{
    if (image.size() > 0xFF00 - 0x100)
        throw std::runtime_error("image too large for a .COM");
    Trace result;
    // The hooks dereference trace_ unchecked, so it has to be set before emulation starts; it
    // points at a local and is cleared before returning.
    trace_ = &result;
    image_size_ = image.size();
    // Otherwise a PUSHF that ended the previous run would make the first instruction of this one
    // alter the stack.
    pushf_done_ = false;

    // The program segment prefix: INT 20h at 0, the top of memory at 2, the
    // command tail at 80h; the image behind it; a zero word on the stack.
    std::vector<uint8_t> segment(0x10000, 0);
    segment[0] = 0xCD;
    segment[1] = 0x20;
    segment[2] = 0x00;
    segment[3] = 0xA0;
    const std::string& tail = machine_.command_tail;
    segment[0x80] = static_cast<uint8_t>(tail.size());
    std::copy(tail.begin(), tail.end(), segment.begin() + 0x81);
    // The tail may have at most 126 characters: the CR then lands at FFh, the last byte before the
    // image.
    segment[0x81 + tail.size()] = 0x0D;
    std::copy(image.begin(), image.end(), segment.begin() + 0x100);
    uc_mem_write(uc_, segment_base, segment.data(), segment.size());
    // Written after the image, so sp has to lie beyond the image's end.
    poke16(segment_base + machine_.sp, 0);

    const bool junk = machine_.junk_registers;
    for (auto seg : {UC_X86_REG_CS, UC_X86_REG_DS, UC_X86_REG_ES, UC_X86_REG_SS})
        set_reg(seg, psp_segment);
    int n = 0;
    for (auto r : {UC_X86_REG_EAX, UC_X86_REG_EBX, UC_X86_REG_ECX, UC_X86_REG_EDX, UC_X86_REG_ESI,
                   UC_X86_REG_EDI, UC_X86_REG_EBP})
        set_reg(r, junk ? 0x9E3779B9u * static_cast<uint32_t>(++n) : 0);
    set_reg(UC_X86_REG_FS, junk ? 0xF00D : 0);
    set_reg(UC_X86_REG_GS, junk ? 0xBEEF : 0);
    // Junk in the upper half of ESP catches code that addresses the stack through ESP without
    // clearing it; the hooks look at SP alone.
    set_reg(UC_X86_REG_ESP, (junk ? 0xC0DE0000u : 0) | machine_.sp);
    set_reg(UC_X86_REG_EFLAGS, junk ? 0x0602 : 0x0202); // DF set when junk
    initial_sp_ = machine_.sp;

    // No timeout, but at most 100000 instructions: an endless loop comes back as UC_ERR_OK and is
    // caught by the check of exited below.
    const uc_err err = uc_emu_start(uc_, segment_base + 0x100, 0xFFFFFFFF, 0, 100000);
    if (err != UC_ERR_OK)
        result.violations.push_back(std::string("processor fault: ") + uc_strerror(err));
    if (!result.exited)
        result.violations.push_back("did not end through int 21h function 4Ch or int 20h");
    trace_ = nullptr;
    return result;
}

// Called before each instruction executes, so the stack it sees is the work of the one before.
void Pc::on_instruction(uc_engine* uc, uint64_t address, uint32_t size, void* self)
{
    auto& pc = *static_cast<Pc*>(self);
    Trace& run = *pc.trace_;
    ++run.instructions;

    const uint16_t sp = static_cast<uint16_t>(pc.reg(UC_X86_REG_ESP));
    run.stack_bytes = std::max(run.stack_bytes, pc.initial_sp_ - sp);
    // The PUSHF seen last time has stored its word by now, and nothing has read it yet. On an
    // 80286 a stored 7202h becomes 0202h here; on an 8086 0202h becomes F202h.
    if (pc.pushf_done_) {
        const uint32_t top = segment_base + sp;
        pc.poke16(top, flags_as_pushed(pc.machine_.cpu, pc.peek16(top)));
    }

    const uint64_t start = segment_base + 0x100;
    // The PSP counts as outside too, so a near return to offset 0 is reported, as is an
    // instruction that runs past the image's last byte.
    if (address < start || address + size > start + pc.image_size_) {
        run.violations.push_back("ran code outside its image, at " + hex(address, 5));
        uc_emu_stop(uc);
        return;
    }
    const auto ip = static_cast<uint16_t>(address - segment_base);
    // Recorded before the processor check, so an instruction that the processor lacks is still the
    // last entry in ips.
    run.ips.push_back(ip);
    uint8_t code[16] = {};
    const uint32_t length = std::min<uint32_t>(size, sizeof code);
    uc_mem_read(uc, address, code, length);
    pc.pushf_done_ = code[0] == 0x9C;
    // Stop at the first instruction the processor does not have: on the
    // real one it would do something else or fault.
    if (const char* what = lacking(pc.machine_.cpu, {code, length})) {
        run.violations.push_back(std::string("the ") + name(pc.machine_.cpu) + " has no " + what +
                                 ", at " + hex(ip, 4));
        run.lacked_at = ip;
        uc_emu_stop(uc);
    }
}

// Sees the program's own writes only; those the simulated BIOS makes through uc_mem_write do not
// trigger the hook. Both tests are for overlap: a word written at offset FFh touches the image at
// 100h. A violation here does not stop the run.
void Pc::on_write(uc_engine*, uc_mem_type, uint64_t address, int size, int64_t, void* self)
{
    auto& pc = *static_cast<Pc*>(self);
    const uint64_t end = address + static_cast<uint64_t>(size);
    if (address < segment_base || end > segment_base + 0x10000)
        pc.trace_->violations.push_back("wrote outside its segment, at " + hex(address, 5));
    else if (address < segment_base + 0x100 + pc.image_size_ && end > segment_base + 0x100)
        pc.trace_->violations.push_back("wrote into its own image, at " + hex(address, 5));
}

void Pc::on_interrupt(uc_engine* uc, uint32_t number, void* self)
{
    auto& pc = *static_cast<Pc*>(self);
    Trace& run = *pc.trace_;
    // A real INT pushes FLAGS, CS and IP.
    const uint16_t sp = static_cast<uint16_t>(pc.reg(UC_X86_REG_ESP));
    // Unicorn hands the interrupt over without pushing a frame, so its 6 bytes are added: with SP
    // at FFFAh after a start at FFFEh, the depth is 10.
    run.stack_bytes = std::max(run.stack_bytes, pc.initial_sp_ - sp + 6);

    const uint32_t ax = pc.reg(UC_X86_REG_EAX) & 0xFFFF;
    if (number == 0x10) {
        pc.video_bios();
    } else if (number == 0x21 && ax >> 8 == 0x4C) {
        // Kept even when the call returns, so a program that falls back to int 20h on DOS 1 still
        // shows its code; int 20h alone leaves it at -1.
        run.return_code = static_cast<int>(ax & 0xFF);
        if (pc.machine_.dos1) {
            // an unknown function: AL = 0, and the program goes on
            pc.set_reg(UC_X86_REG_EAX, pc.reg(UC_X86_REG_EAX) & 0xFFFFFF00);
            return;
        }
        run.exited = true;
        uc_emu_stop(uc);
    } else if (number == 0x20) {
        // DOS finds the program's PSP through CS
        if (pc.reg(UC_X86_REG_CS) == psp_segment)
            run.exited = true;
        else
            run.violations.push_back("int 20h with CS=" + hex(pc.reg(UC_X86_REG_CS), 4));
        uc_emu_stop(uc);
    } else {
        run.violations.push_back("int " + hex(number) + " AX=" + hex(ax, 4));
        uc_emu_stop(uc);
    }
}

void Pc::video_bios()
{
    const uint32_t ax = reg(UC_X86_REG_EAX) & 0xFFFF;
    const uint32_t bx = reg(UC_X86_REG_EBX) & 0xFFFF;
    const uint16_t dx = static_cast<uint16_t>(reg(UC_X86_REG_EDX));
    const VideoCall call = {static_cast<uint8_t>(ax >> 8), static_cast<uint8_t>(ax),
                            static_cast<uint8_t>(bx >> 8), dx};
    trace_->video_calls.push_back(call);
    // Keeps the access within the eight cursor words: BH = 9 acts on page 1, while the recorded
    // call still says 9.
    const int page = call.bh & 7;
    switch (call.ah) {
    case 0x02: poke16(bios_data + 0x50 + 2 * page, dx); break;
    case 0x03:
        set_reg(UC_X86_REG_EDX, (reg(UC_X86_REG_EDX) & 0xFFFF0000) | cursor(page));
        set_reg(UC_X86_REG_ECX, (reg(UC_X86_REG_ECX) & 0xFFFF0000) | cursor_shape());
        break;
    case 0x0E: teletype(call.al); break;
    default: trace_->violations.push_back("int 10h AH=" + hex(call.ah)); break;
    }
    // Comes after the service, so the call is recorded and served with the program's own values;
    // BX, CX and DX survive.
    if (machine_.bios_destroys) {
        set_reg(UC_X86_REG_EAX, 0xDEADBEEF);
        set_reg(UC_X86_REG_EBP, 0xBAADF00D);
        set_reg(UC_X86_REG_ESI, 0xFEEDFACE);
        set_reg(UC_X86_REG_EDI, 0x8BADF00D);
    }
}

// Teletype output on the active page, as the PC BIOS does it: BEL sounds
// the speaker, CR, LF and BS move the cursor, anything else is drawn; a line
// feed on the last row scrolls the screen.
void Pc::teletype(uint8_t ch)
{
    const uint16_t at = cursor(0);
    int row = at >> 8, col = at & 0xFF;
    const int last_row = machine_.rows - 1;
    switch (ch) {
    case 0x07:
        ++trace_->beeps;
        // Returns before the cursor is stored, so BEL leaves no mark but the count.
        if (!machine_.bel_moves_cursor)
            return;
        // From the bottom right corner the cursor goes to column 0 of the same row, without
        // scrolling.
        if (++col == machine_.columns) // advance without drawing, as some BIOSes do
            col = 0, row = std::min(row + 1, last_row);
        break;
    case 0x0D: col = 0; break;
    case 0x08: col = std::max(col - 1, 0); break;
    case 0x0A:
        if (row == last_row)
            scroll_up();
        else
            ++row;
        break;
    default:
        // Two bytes per cell, and only the character is replaced; the attribute stays. Row 1,
        // column 2 of 80 is at offset 164.
        uc_mem_write(uc_, video_memory + static_cast<uint32_t>(row * machine_.columns + col) * 2,
                     &ch, 1);
        if (++col == machine_.columns) {
            col = 0;
            if (row == last_row)
                scroll_up();
            else
                ++row;
        }
    }
    poke16(bios_data + 0x50, static_cast<uint16_t>(row << 8 | col));
}

void Pc::scroll_up()
{
    std::vector<uint8_t> text = screen();
    std::copy(text.begin() + machine_.columns * 2, text.end(), text.begin());
    // The copy stops short of the last row, which is blanked here but keeps its attributes.
    for (size_t i = text.size() - machine_.columns * 2; i < text.size(); i += 2)
        text[i] = ' ';
    uc_mem_write(uc_, video_memory, text.data(), text.size());
}
