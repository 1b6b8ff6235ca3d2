// Some other sketch on a Uno, as schools reuse them: it prints a measurement and CR LF every
// 5 ms at 9600 baud, whatever it is sent.
#include <avr/io.h>
#include <avr/wdt.h>
#include <stdint.h>
#include <util/delay.h>

// The bootloader may leave the watchdog running after its reset.
void StopWatchdog(void) __attribute__((naked, used, section(".init3")));
void StopWatchdog(void) {
    MCUSR = 0;
    wdt_disable();
}

static void Put(char c) {
    while (!(UCSR0A & _BV(UDRE0))) {
    }
    UDR0 = (uint8_t)c;
}

int main(void) {
    UBRR0H = 0;
    UBRR0L = (uint8_t)(F_CPU / 16 / 9600 - 1);
    UCSR0A = 0;
    UCSR0C = _BV(UCSZ01) | _BV(UCSZ00);
    UCSR0B = _BV(RXEN0) | _BV(TXEN0);
    for (;;) {
        const char* text = "512\r\n";
        while (*text)
            Put(*text++);
        _delay_ms(5);
    }
}
