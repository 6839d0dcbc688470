#pragma once

// Visits the points of the line from (ax, ay) to (bx, by), both ends included, in the steps of
// Bresenham's line drawing: the screen's lines and the pictures drawn like them.
template <typename Visit>
void forEachLinePoint(long long ax, long long ay, long long bx, long long by, Visit&& visit) {
    const long long dx = bx > ax ? bx - ax : ax - bx;
    const long long dy = by > ay ? by - ay : ay - by;
    const int sx = ax < bx ? 1 : -1;
    const int sy = ay < by ? 1 : -1;
    long long err = dx - dy;
    for (;;) {
        visit(ax, ay);
        if (ax == bx && ay == by) break;
        const long long e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            ax += sx;
        }
        if (e2 < dx) {
            err += dx;
            ay += sy;
        }
    }
}
