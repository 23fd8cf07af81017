; WAIT.COM: a silent pause of about a quarter of a second (5 BIOS timer
; ticks) that exits with ERRORLEVEL 0: the gap between two runs.

        cpu     8086
        org     100h

        mov     cx, 5
        call    wait_ticks
        mov     ax, 4C00h
        int     21h

%include "ticks.inc"
