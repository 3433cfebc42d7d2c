#pragma once
// Axis-aligned rectangle given by its centre and size, for overlap tests.
#include "base/Fix64.h"

class XRect {
public:
    Fix64 X;
    Fix64 Y;
    Fix64 Width;
    Fix64 Height;
    Fix64 HalfWidth;
    Fix64 HalfHeight;

    constexpr XRect() = default;
    // The halves are the truncating Fix64 division by 2: width raw 4097 gives raw 2048.
    constexpr XRect(Fix64 x, Fix64 y, Fix64 width, Fix64 height)
        : X(x), Y(y), Width(width), Height(height), HalfWidth(width / 2), HalfHeight(height / 2) {}

    constexpr Fix64 MinX() const { return X - HalfWidth; }
    constexpr Fix64 MaxX() const { return X + HalfWidth; }
    constexpr Fix64 MinY() const { return Y - HalfHeight; }
    constexpr Fix64 MaxY() const { return Y + HalfHeight; }

    constexpr bool IsPoint() const { return Width == Fix64::Zero && Height == Fix64::Zero; }

    // Overlap of a and b; rectangles touching at an edge or a corner intersect.
    static constexpr bool Intersects(const XRect& a, const XRect& b) {
        if (a.MaxX() < b.MinX()) return false;
        if (a.MinX() > b.MaxX()) return false;
        if (a.MaxY() < b.MinY()) return false;
        return !(a.MinY() > b.MaxY());
    }
};
