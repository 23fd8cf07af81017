// Direct console output for DOS, over the BIOS video services.
//
// The teletype service sounds BEL without drawing it. The cursor of page 0
// is read before and set back after, so that a BIOS whose teletype moves
// the cursor, or scrolls on rows it does not expect, leaves it where it was.
#include "putch.h"

#include "bios.h"

int putch(int ch)
{
    const auto c = static_cast<unsigned char>(ch);
    // AH=03h, BH=page 0: DX = the cursor. BX and DX then pass through the
    // next two calls, which keep them, so DX is still the cursor for 02h.
    VideoRegs regs = video_bios({.ax = 0x0300, .bx = 0x0000, .dx = 0});
    regs.ax = 0x0E00 | c;
    regs = video_bios(regs);
    regs.ax = 0x0200;
    video_bios(regs);
    return c;
}
