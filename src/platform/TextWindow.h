#pragma once

// The console's character cells, in the vocabulary of the DOS console library: an 80 x 25 grid
// of 8 x 16 cells drawn straight onto the graphics screen (cell (1,1) at pixel (0,0)), with a
// text window, a cursor, and text and background colours of the 16-colour palette. Coordinates
// are 1-based and relative to the current window, as that library had them. Bytes are in the
// current code page. Output outside the window wraps and scrolls inside it.

void window(int left, int top, int right, int bottom);
void clrscr();
void gotoxy(int x, int y);
int wherex();
int wherey();
void textcolor(int color);       // 0..15
void textbackground(int color);  // 0..7 (higher values use their low three bits)
int putch(int ch);               // '\n' moves down, '\r' to column 1, '\a' is ignored
int cputs(const char* text);
int cprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
