// Formatted output on the serial port. It needs no set-up and keeps no state.
#pragma once

#include <stdarg.h>

// A conversion is %[l][-][0][width][.precision]letter, in just that order, and takes one 32-bit
// word. The "l" and the precision have no effect. The letters:
//
//   b  binary      d D  signed decimal      x  hexadecimal, a to f     c  character
//   o O  octal     u U  unsigned decimal    X  hexadecimal, A to F     s  string
//
// Any other byte in the letter's place, "%" for one, is printed as it is and takes no word.
// A field or a run of literal text above 256 bytes stops the system with a message.
void console_printf(const char* format, ...);

// The engine. On the target, a va_list is the position of the first of the consecutive words.
void lp_Print(const char* format, va_list words);
