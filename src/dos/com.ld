/* A .COM image: one flat segment, loaded by DOS at offset 100h behind the
   PSP, code and data together, entry at its first byte. */
OUTPUT_FORMAT(binary)
ENTRY(_start)

/* Size budget in bytes: set just above what the build reaches, so that a
   regression fails the build where it is made. */
VORNEL_COM_BUDGET = 78;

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
    ASSERT(. - 0x100 <= VORNEL_COM_BUDGET, "VORNEL.COM is over its size budget")
    /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) }
}
