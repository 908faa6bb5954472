; A PIC12C518/519 program with its ID words set by __idlocs, as gpasm writes them (gpasm knows the
; parts as the 12ce518 and 12ce519): gpasm -p 12ce518 -o idlocs12c518.hex idlocs12c5.asm, and
; -p 12ce519 for idlocs12c519.hex. Byte for byte the file gpasm writes for the PIC12C508 or 509.
        __config 0x0FEA         ; internal RC oscillator, no watchdog, no MCLR, no protection
        __idlocs 0x1234
        org     0x000
start   movwf   0x05            ; OSCCAL
        movlw   b'11111110'
        tris    0x06            ; GPIO
loop    incf    0x06, 1
        goto    loop
        end
