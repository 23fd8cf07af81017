// The console layer every platform provides: write one character straight
// to the user's console, bypassing standard output. Returns the character
// written, or -1 when there is no console to write to.
#ifndef VORNEL_PUTCH_H
#define VORNEL_PUTCH_H

int putch(int ch);

#endif
