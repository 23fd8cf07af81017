// The one way the DOS console layer reaches the PC BIOS video services.
//
// Interrupt 10h calls made through it:
//   AH=03h  read cursor position and shape  BH=page      -> DH=row DL=column, CX=shape
//   AH=0Eh  teletype output                 AL=char BH=page
//   AH=02h  set cursor position             BH=page DH=row DL=column
//
// A BIOS may destroy AX, BP, SI and DI (BP also when a teletype write
// scrolls), and reads or returns CX. The asm says so, in full 32-bit
// registers, so the compiler keeps nothing there across a call.
#ifndef VORNEL_DOS_BIOS_H
#define VORNEL_DOS_BIOS_H

struct VideoRegs {
    unsigned short ax;
    unsigned short bx;
    unsigned short dx;
};

inline VideoRegs video_bios(VideoRegs regs)
{
    asm volatile("int $0x10"
                 : "+a"(regs.ax), "+b"(regs.bx), "+d"(regs.dx)
                 :
                 : "ecx", "esi", "edi", "ebp", "cc", "memory");
    return regs;
}

#endif
