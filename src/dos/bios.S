// The console layer's one way to the PC BIOS video services, in 8086 code
// so that every x86 processor can run it: teletype_in_place, a 16-bit near
// call with the character in AL.
//
//   int 10h AH=03h BH=0        read the cursor of page 0 -> DX, CX = its shape
//   int 10h AH=0Eh AL=char     teletype output; BEL sounds without drawing
//   int 10h AH=02h BH=0 DX     set the cursor back where it was read
//
// The cursor is put back so that a BIOS whose teletype moves it for BEL,
// or scrolls on rows it does not expect, leaves it where it was. A BIOS
// may destroy AX, BP, SI and DI and returns the cursor shape in CX; it
// keeps BX and DX, which carry page 0 and the cursor through to 02h. The
// caller loses all seven (upper halves too, on a 386); the direction flag
// is not used.

    .code16
    .section .text.teletype_in_place, "ax"
    .globl teletype_in_place
teletype_in_place:
    push    %ax                     // the character
    mov     $0x03, %ah
    xor     %bh, %bh                // page 0
    int     $0x10                   // DX = the cursor
    pop     %ax
    mov     $0x0e, %ah
    int     $0x10
    mov     $0x02, %ah              // BH and DX as read
    int     $0x10
    ret
