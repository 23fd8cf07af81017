; QUIET.COM: only exits, with ERRORLEVEL 0: the recording must stay silent.
; (Not EXIT.COM: the shell takes that for its own EXIT command.)

        cpu     8086
        org     100h

        mov     ax, 4C00h
        int     21h
