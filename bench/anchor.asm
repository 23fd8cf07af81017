; The same three BIOS calls and the exit, written by hand: the floor that
; VORNEL.COM is measured against. No processor check, no C++.
        cpu     8086
        org     100h
        mov     ah, 03h         ; DX = cursor of page 0
        xor     bh, bh
        int     10h
        mov     ax, 0E07h       ; BEL through the teletype
        int     10h
        mov     ah, 02h         ; cursor back
        int     10h
        mov     ax, 4C00h
        int     21h
