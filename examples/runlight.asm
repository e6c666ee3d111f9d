; Running light for a Z80 board: one LED bit walks round the 8-bit latch at I/O port 01H.
; Assembled by pasmo at 0000H (see the Makefile); runlight.hex, runlight.s19 and runlight.bin hold
; the same 27 bytes.

        ORG   0000H
        LD    SP,8000H      ; 0000  31 00 80   stack at the top of the 32 KB RAM
        LD    A,01H         ; 0003  3E 01      first LED on
LOOP:   OUT   (01H),A       ; 0005  D3 01
        CALL  DELAY         ; 0007  CD 10 00
        RLCA                ; 000A  07         next LED
        JR    LOOP          ; 000B  18 F8
        NOP                 ; 000D  00
        NOP                 ; 000E  00
        NOP                 ; 000F  00
DELAY:  PUSH  AF            ; 0010  F5
        LD    BC,1000H      ; 0011  01 00 10
D1:     DEC   BC            ; 0014  0B
        LD    A,B           ; 0015  78
        OR    C             ; 0016  B1
        JR    NZ,D1         ; 0017  20 FB
        POP   AF            ; 0019  F1
        RET                 ; 001A  C9
