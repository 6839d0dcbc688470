#pragma once

// Our BGI-style graphics library: the calls the drawing object uses, in that library's
// vocabulary and with its conventions (viewport-relative coordinates, clipping, error codes read
// back through graphresult). The screen is a framebuffer of palette indices (see FrameBuffer.h)
// presented by the display backend chosen at start (see Platform.h).

#include <cstdint>

enum graphics_errors : int {
    grOk = 0,
    grNoInitGraph = -1,
    grNotDetected = -2,
    grFileNotFound = -3,
    grInvalidDriver = -4,
    grNoLoadMem = -5,
    grNoScanMem = -6,
    grNoFloodMem = -7,
    grFontNotFound = -8,
    grNoFontMem = -9,
    grInvalidMode = -10,
    grError = -11,
    grIOerror = -12,
    grInvalidFont = -13,
    grInvalidFontNum = -14,
    grInvalidDeviceNum = -15,
    grInvalidVersion = -18
};

// Driver numbers. DETECT picks the most recently installed user driver (its detection routine
// gives the mode), else the VGA.
enum graphics_drivers : int { DETECT = 0, CGA = 1, MCGA = 2, EGA = 3, EGA64 = 4, VGA = 9 };

// VGA modes: VGALO 640x200, VGAMED 640x350, VGAHI 640x480, all 16 colours.
enum graphics_modes : int { VGALO = 0, VGAMED = 1, VGAHI = 2 };

enum putimage_ops : int { COPY_PUT = 0, XOR_PUT = 1, OR_PUT = 2, AND_PUT = 3, NOT_PUT = 4 };

enum fill_patterns : int { EMPTY_FILL = 0, SOLID_FILL = 1 };

// The EGA/VGA driver linked into the program, for registerbgidriver.
void EGAVGA_driver();

// Registers a linked-in driver. Returns grOk (0) on success, grInvalidDriver for any other
// routine; the drawing object keeps this result as its "last error".
int registerbgidriver(void (*driver)());

// Installs a driver file by base name (at most 8 characters are used). Any name is accepted here
// and given a driver number (10 upward, the same number again for the same name); initgraph looks
// the name up. The built-in VESA16 driver offers mode 2 (640x480) and mode 3 (800x600); any other
// name fails in initgraph with grFileNotFound. Returns grError when the table (10 names) is full.
int installuserdriver(const char* name, int (*detect)());

// Opens the screen. On success *graphdriver and *graphmode hold what was opened, the screen is
// cleared to colour 0, the viewport is the whole screen, the colour and fill colour are the
// maximum colour. On failure *graphdriver holds the error code, graphresult reports it, and the
// screen stays closed. pathtodriver is where driver files would be looked for (not needed by our
// built-in drivers, kept for the message texts).
void initgraph(int* graphdriver, int* graphmode, const char* pathtodriver);

// Last result code, then reset to grOk.
int graphresult();
// Text of a result code, e.g. "Device driver file not found (FOO.BGI)".
const char* grapherrormsg(int errorcode);

void closegraph();
// Mode that is open (grNoInitGraph reported and -1 answered when none).
int getgraphmode();
// Back to graphics in the given mode of the open driver (screen cleared, window shown again).
void setgraphmode(int mode);
// Leaves graphics for the terminal the program started from: the window is hidden until
// setgraphmode is called.
void restorecrtmode();

int getmaxx();
int getmaxy();
int getmaxcolor();

// Absolute screen coordinates, inclusive. Out-of-screen values give grError and leave the
// viewport unchanged. right < left or bottom < top makes an empty viewport (with clipping on,
// nothing is drawn).
void setviewport(int left, int top, int right, int bottom, int clip);
struct viewporttype {
    int left, top, right, bottom;
    int clip;
};
void getviewsettings(viewporttype* viewport);

void setcolor(int color);
int getcolor();
void setfillstyle(int pattern, int color);

// All drawing below is relative to the viewport and, with clipping on, cut at its edges.
void bar(int left, int top, int right, int bottom);
void line(int x1, int y1, int x2, int y2);
void putpixel(int x, int y, int color);
unsigned getpixel(int x, int y);
// Bytes of the current code page in the 8x8 font, top-left at (x, y); only the pixels of each
// character are drawn, in the current colour.
void outtextxy(int x, int y, const char* text);
int textwidth(const char* text);
int textheight(const char* text);

// Bytes needed by getimage for the inclusive area; 0 when 64 KiB or more would be needed.
unsigned imagesize(int left, int top, int right, int bottom);
// Copies the inclusive area (viewport-relative) into bitmap; pixels off the screen read as 0.
void getimage(int left, int top, int right, int bottom, void* bitmap);
// Puts a getimage buffer with its top-left corner at (left, top), combined by op.
void putimage(int left, int top, const void* bitmap, int op);
