// .COM start-up: DOS jumps here, to offset 100h of the program's segment,
// with CS = DS = ES = SS = the PSP and nothing else promised: not the upper
// halves of the 32-bit registers, not SP's, not the direction flag.
//
// The compiled main is 386 code (g++ -m16 emits nothing older, and Debian
// has no C++ compiler for the 8086), so an 8086/8088, 80186 or 80286
// cannot run it. On those the start-up makes main's one call itself,
// putch('\a') through the same BIOS routine, and ends with status 0, as
// main would.
//
// FLAGS bits 12-14 tell the processors apart, in 8086 code: always set on
// an 8086/8088 and 80186, always clear in real mode on an 80286,
// changeable on a 386 (NT at least, also in virtual-8086 mode).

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
    jz      older_processor         // none: an 8086 keeps them set, an 80286 clear

    movzwl  %sp, %esp               // the stack pointer as 32-bit code sees it
    cld                             // string instructions count upwards
    calll   main                    // 32-bit call: compiled code returns with retl
exit:
    mov     $0x4c, %ah              // AL = main's result
    int     $0x21
    int     $0x20                   // DOS 1 has no 4Ch and returns: end here, CS = the PSP

older_processor:
    mov     $0x07, %al              // main's one call: putch('\a')
    call    teletype_in_place
    xor     %al, %al                // and its result, 0
    jmp     exit
