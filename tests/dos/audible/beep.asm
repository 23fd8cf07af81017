; BEEP.COM: the calibration tone. Sounds about 2 kHz for 4 ticks of the
; BIOS timer (0.22 s) straight through PIT channel 2 and port 61h, the way
; the PC BIOS beeps but at another pitch, then exits with ERRORLEVEL 0.

        cpu     8086
        org     100h

DIVISOR equ     597                     ; 1193182 Hz / 597 = 1998.6 Hz
TICKS   equ     4                       ; BIOS timer ticks of 55 ms

        mov     cx, 1                   ; start on a tick, so the length is whole ticks
        call    wait_ticks
        mov     al, 0B6h                ; channel 2, square wave, low then high byte
        out     43h, al
        mov     ax, DIVISOR
        out     42h, al
        mov     al, ah
        out     42h, al
        in      al, 61h                 ; gate channel 2 to the speaker
        or      al, 03h
        out     61h, al
        mov     cx, TICKS
        call    wait_ticks
        in      al, 61h
        and     al, 0FCh
        out     61h, al
        mov     ax, 4C00h
        int     21h

%include "ticks.inc"
