// Direct console output for DOS, over the BIOS video services: the
// character goes to the teletype with the cursor read before and set back
// after (bios.S).
#include "putch.h"

#include "bios.h"

int putch(int ch)
{
    const auto c = static_cast<unsigned char>(ch);
    bios_putch(c);
    return c;
}
