/* Running light for an 8051 board: one LED bit walks round port P1. */
#include <8051.h>

static const unsigned char pattern[] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80};

static void pause(void) {
    unsigned int n;
    for (n = 0; n < 20000; ++n) {
    }
}

void main(void) {
    unsigned char i = 0;
    for (;;) {
        P1 = ~pattern[i];
        i = (i + 1) & 7;
        pause();
    }
}
