// teletype_in_place (bios.S) as the compiled code calls it: a 16-bit near call
// out of 32-bit code, with the registers that the routine and the BIOS may
// destroy named in full, so that the compiler keeps nothing there.
#ifndef VORNEL_DOS_BIOS_H
#define VORNEL_DOS_BIOS_H

inline void bios_putch(unsigned char ch)
{
    asm volatile("callw teletype_in_place"
                 : "+a"(ch)
                 :
                 : "ebx", "ecx", "edx", "esi", "edi", "ebp", "cc", "memory");
}

#endif
