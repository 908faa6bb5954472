; A PIC16C54 program with its ID words set by __idlocs, as gpasm writes them.
        list    p=16c54
        include "p16c54.inc"
        __config _RC_OSC & _WDT_OFF & _CP_OFF
        __idlocs 0x1234
        org     0x000
start   movlw   0x0F
        tris    PORTB
loop    incf    PORTB, F
        goto    loop
        end
