#include "platform/TextWindow.h"

void window(int, int, int, int) {}
void clrscr() {}
void gotoxy(int, int) {}
int wherex() {
    return 1;
}
int wherey() {
    return 1;
}
void textcolor(int) {}
void textbackground(int) {}
int putch(int ch) {
    return ch;
}
int cputs(const char*) {
    return 0;
}
int cprintf(const char*, ...) {
    return 0;
}
