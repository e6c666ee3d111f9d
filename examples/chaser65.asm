; Running light for a 6502 board: one LED bit walks round port B of a 6522 VIA at $8000.
        cpu 6502
        output scode

viaorb  = $8000         ; port B output register
viaddrb = $8002         ; port B data direction

        * = $f000
        code
reset   ldx #$ff
        txs
        lda #$ff
        sta viaddrb     ; all eight lines are outputs
        lda #$01
loop    sta viaorb
        jsr pause
        asl a
        bne loop
        lda #$01        ; the bit fell off the top: start again
        bne loop

pause   ldy #0
.1      ldx #0
.2      dex
        bne .2
        dey
        bne .1
        rts
nmi     rti             ; no interrupt is used

        * = $fffa
        code
        dw nmi          ; NMI
        dw reset        ; RESET
        dw nmi          ; IRQ
