; A PIC12F675 program with its ID words set by __idlocs, as gpasm writes them.
        list    p=12f675
        include "p12f675.inc"
        __config _INTRC_OSC_NOCLKOUT & _WDT_OFF & _CP_OFF & _CPD_OFF & _BODEN_OFF & _MCLRE_ON & _PWRTE_ON
        __idlocs 0x1234
        org     0x000
start   bsf     STATUS, RP0
        clrf    TRISIO
        bcf     STATUS, RP0
loop    incf    GPIO, F
        goto    loop
        end
