/* A .COM image: one flat segment, loaded by DOS at offset 100h behind the
   PSP, code and data together, entry at its first byte. */
OUTPUT_FORMAT(binary)
ENTRY(_start)

/* What a .COM can hold: its one 64 KiB segment less the 256-byte PSP
   before it. The size vornel aims at is far below: the DOS bench shows it
   beside its goal (bench/CMakeLists.txt). */
VORNEL_COM_LIMIT = 0x10000 - 0x100;

SECTIONS
{
    . = 0x100;
    .com : {
        *(.text.start)
        *(.text .text.*)
        *(.rodata .rodata.*)
        *(.data .data.*)
        *(.bss .bss.* COMMON)
    }
    ASSERT(. - 0x100 <= VORNEL_COM_LIMIT, "VORNEL.COM is over the 65,280 bytes a .COM can hold")
    /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) }
}
