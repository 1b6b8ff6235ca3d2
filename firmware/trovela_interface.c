// Interface firmware for an Arduino Uno (ATmega328P, 16 MHz): answers Trovela's one-byte
// protocol at 9600 baud 8N1, so the board behaves like the school interface.
//
// Inputs 0..7: Arduino pins 2..9, with pull-ups (an open input reads 1, a switch to GND 0).
// Outputs 0..7: pins 10, 11, 12, 13, A2, A3, A4, A5. Analog output: PWM on pin 10 (OC1B),
// which it shares with output 0; whichever command came last drives the pin.
// Analog inputs A and B: pins A0 and A1, 8 bits against AVcc.
// Bytes that are no command are ignored: the interface never sends anything unasked.
#include <avr/io.h>
#include <avr/wdt.h>
#include <stdint.h>

enum {
    kReadAnalogA = 60,
    kReadAnalogB = 58,
    kReadInputs = 211,
    kWriteOutputs = 81,
    kWriteAnalog = 64,
    kIdentifySketch = 13,
    kSketchArduino = 3,
};

#define BAUD_DIVISOR ((F_CPU / 16 / 9600) - 1)

// A bootloader may leave the watchdog running after its own reset; stop it before anything
// can take longer than its period.
void StopWatchdog(void) __attribute__((naked, used, section(".init3")));
void StopWatchdog(void) {
    MCUSR = 0;
    wdt_disable();
}

static void SetupSerial(void) {
    UBRR0H = (uint8_t)(BAUD_DIVISOR >> 8);
    UBRR0L = (uint8_t)BAUD_DIVISOR;
    UCSR0A = 0;
    UCSR0C = _BV(UCSZ01) | _BV(UCSZ00);
    UCSR0B = _BV(RXEN0) | _BV(TXEN0);
}

static uint8_t ReceiveByte(void) {
    while (!(UCSR0A & _BV(RXC0))) {
    }
    return UDR0;
}

static void SendByte(uint8_t value) {
    while (!(UCSR0A & _BV(UDRE0))) {
    }
    UDR0 = value;
}

static void SetupPins(void) {
    // Pins 2..7 are PD2..PD7, pins 8 and 9 are PB0 and PB1: inputs with pull-ups.
    DDRD = 0;
    PORTD = 0xFC;
    // Pins 10..13 are PB2..PB5, A2..A5 are PC2..PC5: outputs, all off.
    DDRB = 0x3C;
    PORTB = 0x03;
    DDRC = 0x3C;
    PORTC = 0;
    DIDR0 = _BV(ADC0D) | _BV(ADC1D);
}

static void SetupAnalog(void) {
    // 125 kHz conversion clock; left-adjusted, so ADCH holds the upper 8 bits.
    ADCSRA = _BV(ADEN) | _BV(ADPS2) | _BV(ADPS1) | _BV(ADPS0);
    // Timer 1 as 8-bit fast PWM at about 980 Hz (prescaler 64).
    TCCR1A = _BV(WGM10);
    TCCR1B = _BV(WGM12) | _BV(CS11) | _BV(CS10);
}

static uint8_t ReadAnalog(uint8_t channel) {
    ADMUX = _BV(REFS0) | _BV(ADLAR) | channel;
    ADCSRA |= _BV(ADSC);
    while (ADCSRA & _BV(ADSC)) {
    }
    return ADCH;
}

static uint8_t ReadInputs(void) {
    return (uint8_t)((PIND >> 2) | (PINB << 6));
}

static void StopPwm(void) {
    TCCR1A &= (uint8_t) ~(_BV(COM1B1) | _BV(COM1B0));
}

static void WriteOutputs(uint8_t value) {
    StopPwm();
    PORTB = (uint8_t)((PORTB & 0xC3) | ((value & 0x0F) << 2));
    PORTC = (uint8_t)((PORTC & 0xC3) | ((value & 0xF0) >> 2));
}

// Fast PWM still shows a one-cycle pulse at 0, so the ends are driven as plain levels.
static void WriteAnalog(uint8_t value) {
    if (value == 0 || value == 255) {
        StopPwm();
        if (value)
            PORTB |= _BV(PB2);
        else
            PORTB &= (uint8_t)~_BV(PB2);
        return;
    }
    OCR1B = value;
    TCCR1A |= _BV(COM1B1);
}

int main(void) {
    SetupPins();
    SetupAnalog();
    SetupSerial();
    for (;;) {
        switch (ReceiveByte()) {
        case kReadAnalogA:
            SendByte(ReadAnalog(0));
            break;
        case kReadAnalogB:
            SendByte(ReadAnalog(1));
            break;
        case kReadInputs:
            SendByte(ReadInputs());
            break;
        case kWriteOutputs:
            WriteOutputs(ReceiveByte());
            break;
        case kWriteAnalog:
            WriteAnalog(ReceiveByte());
            break;
        case kIdentifySketch:
            SendByte(kSketchArduino);
            break;
        default:
            break;
        }
    }
}
