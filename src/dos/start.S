// .COM start-up: DOS jumps here, to offset 100h of the program's segment,
// with CS = DS = ES = SS = the PSP and nothing else promised: not the upper
// halves of the 32-bit registers, not SP's, not the direction flag.
//
// First, in 8086 code, make sure the processor is an 80386 or later, since
// the compiled code uses 32-bit registers; on an older one end at once with
// status 0. FLAGS bits 12-14 tell them apart: always set on an 8086/8088
// and 80186, always clear in real mode on an 80286, changeable on a 386
// (NT at least, also in virtual-8086 mode).
// Then give main what compiled code needs, call it, and end with its result
// as the return code (int 21h, AH=4Ch).

    .code16
    .section .text.start, "ax"
    .globl _start
_start:
    pushf
    pop     %ax
    mov     %ax, %cx                // the flags as DOS left them
    xor     $0x70, %ah              // flip bits 12-14 (IOPL, NT)
    push    %ax
    popf
    pushf
    pop     %ax
    push    %cx                     // and back as they were
    popf
    xor     %ch, %ah                // which bits did flip?
    test    $0x70, %ah
    jz      old_processor           // none: an 8086 keeps them set, an 80286 clear

    movzwl  %sp, %esp               // the stack pointer as 32-bit code sees it
    cld                             // string instructions count upwards
    calll   main                    // 32-bit call: compiled code returns with retl
exit:
    mov     $0x4c, %ah              // AL = main's result
    int     $0x21

old_processor:
    xor     %al, %al                // status 0, like the 386 path
    jmp     exit
