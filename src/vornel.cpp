// vornel: sound the console bell once and exit 0.
#include "putch.h"

int main()
{
    (void)putch('\a');
    return 0;
}
