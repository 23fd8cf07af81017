// The console layer every platform provides: write one character straight
// to the user's console, bypassing standard output, without waiting long
// for a busy one. Returns the character written, or -1 when it was not
// written: no console to write to, or one that did not take it in time.
#ifndef VORNEL_PUTCH_H
#define VORNEL_PUTCH_H

int putch(int ch);

#endif
