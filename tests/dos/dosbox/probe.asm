; PROBE.COM: runs VORNEL.COM under watch on a real DOS and writes what it
; saw to REPORT.TXT, for the host to read.
;
;   PROBE rows row column
;
; sets the 80-column colour text mode with 25 rows, or 43/50 through the
; 8x8 font (int 10h AX=1112h: 43 rows on an EGA, 50 on a VGA), fills the
; screen, puts the cursor of page 0 at row/column, hooks int 10h and
; int 21h, starts VORNEL.COM with the arguments "a b /c" (int 21h AX=4B00h)
; and logs every call it makes. Then it reports, one item a line, in hex:
;   rows    BEFORE AFTER      rows on the screen, from the BIOS data area
;   cursor  BEFORE AFTER      DH=row DL=column of page 0
;   changed COUNT             screen cells that differ
;   exec    ERROR             0 when VORNEL.COM was started
;   code    AX                int 21h AH=4Dh: AH=how it ended, AL=return code
;   call    INT AX BX DX      one line per interrupt it called, in order

        cpu     8086
        org     100h

start:  mov     ah, 4Ah                 ; keep 64 KiB, give the rest back for EXEC
        mov     bx, 1000h
        int     21h

        mov     si, 81h
        call    number
        mov     [rows], al
        call    number
        mov     [row], al
        call    number
        mov     [column], al

        mov     ax, 0003h               ; 80x25 colour text
        int     10h
        cmp     byte [rows], 25
        je      .mode_set
        mov     ax, 1112h               ; 8x8 font: 43 or 50 rows
        xor     bl, bl
        int     10h
.mode_set:
        call    bios_rows
        mov     [rows_before], al
        mov     cl, 80
        mul     cl
        mov     [cells], ax

        mov     ax, 0B800h              ; fill the screen with a pattern
        mov     es, ax
        xor     di, di
        mov     cx, [cells]
        xor     bx, bx
.paint: mov     al, bl
        and     al, 3Fh
        add     al, 21h
        mov     ah, bl
        and     ah, 70h
        or      ah, 0Eh
        stosw
        inc     bx
        loop    .paint

        mov     ah, 02h                 ; the cursor of page 0
        xor     bh, bh
        mov     dh, [row]
        mov     dl, [column]
        int     10h
        mov     ah, 03h
        xor     bh, bh
        int     10h
        mov     [cursor_before], dx

        push    ds                      ; keep a copy of the screen
        push    cs
        pop     es
        mov     ax, 0B800h
        mov     ds, ax
        xor     si, si
        mov     di, saved
        mov     cx, [cs:cells]
        rep     movsw
        pop     ds

        mov     ax, 3510h               ; hook int 10h and int 21h
        int     21h
        mov     [old10], bx
        mov     [old10 + 2], es
        mov     ax, 3521h
        int     21h
        mov     [old21], bx
        mov     [old21 + 2], es
        push    cs
        pop     es
        mov     ax, 2510h
        mov     dx, hook10
        int     21h
        mov     ax, 2521h
        mov     dx, hook21
        int     21h

        mov     [params + 4], cs        ; start VORNEL.COM
        mov     [params + 8], cs
        mov     [params + 12], cs
        mov     [saved_sp], sp
        mov     [saved_ss], ss
        mov     ax, 4B00h
        mov     dx, program
        mov     bx, params
        int     21h
        cli                             ; EXEC may not keep SS:SP
        mov     ss, [cs:saved_ss]
        mov     sp, [cs:saved_sp]
        sti
        push    cs
        pop     ds
        push    cs
        pop     es
        jc      .exec_failed
        xor     ax, ax
.exec_failed:
        mov     [exec_error], ax

        push    ds                      ; unhook
        lds     dx, [old10]
        mov     ax, 2510h
        int     21h
        pop     ds
        push    ds
        lds     dx, [old21]
        mov     ax, 2521h
        int     21h
        pop     ds

        mov     ah, 4Dh                 ; how it ended
        int     21h
        mov     [return_code], ax
        mov     ah, 03h
        xor     bh, bh
        int     10h
        mov     [cursor_after], dx
        call    bios_rows
        mov     [rows_after], al

        push    ds                      ; count changed cells
        mov     ax, 0B800h
        mov     ds, ax
        xor     si, si
        mov     di, saved
        mov     cx, [cs:cells]
        xor     bx, bx
.compare:
        cmpsw
        je      .same
        inc     bx
.same:  loop    .compare
        pop     ds
        mov     [changed], bx

        mov     di, report              ; the report
        mov     si, t_rows
        call    text
        mov     al, [rows_before]
        call    hex_byte
        mov     al, [rows_after]
        call    space_hex_byte
        call    newline
        mov     si, t_cursor
        call    text
        mov     ax, [cursor_before]
        call    hex_word
        mov     ax, [cursor_after]
        call    space_hex_word
        call    newline
        mov     si, t_changed
        call    text
        mov     ax, [changed]
        call    hex_word
        call    newline
        mov     si, t_exec
        call    text
        mov     ax, [exec_error]
        call    hex_word
        call    newline
        mov     si, t_code
        call    text
        mov     ax, [return_code]
        call    hex_word
        call    newline
        mov     bx, log
.calls: cmp     bx, [log_end]
        jae     .written
        mov     si, t_call
        call    text
        mov     al, [bx]
        call    hex_byte
        mov     ax, [bx + 1]
        call    space_hex_word
        mov     ax, [bx + 3]
        call    space_hex_word
        mov     ax, [bx + 5]
        call    space_hex_word
        call    newline
        add     bx, 7
        jmp     .calls
.written:
        mov     ah, 3Ch                 ; REPORT.TXT
        xor     cx, cx
        mov     dx, report_name
        int     21h
        jc      .end
        mov     bx, ax
        mov     ah, 40h
        mov     cx, di
        sub     cx, report
        mov     dx, report
        int     21h
        mov     ah, 3Eh
        int     21h
.end:   mov     ax, 4C00h
        int     21h

; Interrupt hooks: log the call (number, AX, BX, DX) when it comes from
; another program than this one, then go on to the handler that was there.
%macro  hook 3
%1:     push    bp
        mov     bp, sp
        push    di
        mov     di, cs
        cmp     [bp + 4], di            ; the caller's CS
        je      %%chain
        mov     di, [cs:log_end]
        cmp     di, log + 7 * 64
        jae     %%chain
        mov     byte [cs:di], %2
        mov     [cs:di + 1], ax
        mov     [cs:di + 3], bx
        mov     [cs:di + 5], dx
        add     di, 7
        mov     [cs:log_end], di
%%chain:
        pop     di
        pop     bp
        jmp     far [cs:%3]
%endmacro
        hook    hook10, 10h, old10
        hook    hook21, 21h, old21

; AL = rows on the screen, from the BIOS data area.
bios_rows:
        push    ds
        mov     ax, 40h
        mov     ds, ax
        mov     al, [84h]
        pop     ds
        inc     al
        ret

; AX = the decimal number at DS:SI, after blanks; SI moves past it.
number: xor     ax, ax
.blank: cmp     byte [si], ' '
        jne     .digit
        inc     si
        jmp     .blank
.digit: mov     bl, [si]
        sub     bl, '0'
        jb      .done
        cmp     bl, 9
        ja      .done
        mov     cx, 10
        mul     cx
        xor     bh, bh
        add     ax, bx
        inc     si
        jmp     .digit
.done:  ret

; Report helpers: append at ES:DI.
text:   lodsb
        test    al, al
        jz      .done
        stosb
        jmp     text
.done:  ret
newline:
        mov     ax, 0A0Dh
        stosw
        ret
space_hex_word:
        push    ax
        mov     al, ' '
        stosb
        pop     ax
hex_word:
        push    ax
        mov     al, ah
        call    hex_byte
        pop     ax
hex_byte:
        push    ax
        mov     cl, 4
        shr     al, cl
        call    hex_digit
        pop     ax
hex_digit:
        push    ax
        and     al, 0Fh
        add     al, '0'
        cmp     al, '9'
        jbe     .put
        add     al, 'A' - '9' - 1
.put:   stosb
        pop     ax
        ret
space_hex_byte:
        push    ax
        mov     al, ' '
        stosb
        pop     ax
        jmp     hex_byte

program         db      "VORNEL.COM", 0
report_name     db      "REPORT.TXT", 0
tail            db      7, " a b /c", 0Dh
t_rows          db      "rows ", 0
t_cursor        db      "cursor ", 0
t_changed       db      "changed ", 0
t_exec          db      "exec ", 0
t_code          db      "code ", 0
t_call          db      "call ", 0
params          dw      0, tail, 0, 5Ch, 0, 6Ch, 0
log_end         dw      log

rows            db      0
row             db      0
column          db      0
rows_before     db      0
rows_after      db      0
cells           dw      0
cursor_before   dw      0
cursor_after    dw      0
changed         dw      0
exec_error      dw      0
return_code     dw      0
saved_sp        dw      0
saved_ss        dw      0
old10           dd      0
old21           dd      0

log             equ     $
report          equ     log + 7 * 64
saved           equ     report + 1024
