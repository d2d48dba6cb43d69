/*
 * Value types for points, sizes and rectangles. Edges and midpoints are read through
 * standardized(), so union, overlap, containment and rounding see ordered edges whatever the sign
 * of the stored size, and fromEdges turns the resulting edges back into an origin and a size. Null
 * is tested before that arithmetic, because its infinite origin would otherwise spread into the
 * result.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace tolvo {

// Plane geometry in 64-bit floats, y downward (scene pixels, canvas points).
struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    double width = 0;
    double height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// A rectangle by origin and size. The null rectangle stands for "no rectangle": it is the
// identity of union and is distinct from an empty rectangle, which still has a place.
// A rectangle with a negative width or height is read by its standardized form.
struct Rect {
    Point origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(double x, double y, double width, double height) : origin { x, y }, size { width, height } {}
    constexpr Rect(Point o, Size s) : origin(o), size(s) {}

    // Sits at plus infinity, so isNull recognizes it by the origin alone and pays no attention to
    // the size.
    static Rect null()
    {
        constexpr double inf = std::numeric_limits<double>::infinity();
        return Rect(inf, inf, 0, 0);
    }
    bool isNull() const { return std::isinf(origin.x) && std::isinf(origin.y) && origin.x > 0 && origin.y > 0; }
    // One zero side is enough: a rectangle 10 wide and 0 high is empty but not null. A negative
    // side does not count as empty.
    bool isEmpty() const { return isNull() || size.width == 0 || size.height == 0; }

    // Covers the same area with sides that are not negative: x 10 with width -4 becomes x 6 with
    // width 4.
    Rect standardized() const
    {
        if (isNull())
            return *this;
        Rect r = *this;
        if (r.size.width < 0) {
            r.origin.x += r.size.width;
            r.size.width = -r.size.width;
        }
        if (r.size.height < 0) {
            r.origin.y += r.size.height;
            r.size.height = -r.size.height;
        }
        return r;
    }

    double minX() const { return standardized().origin.x; }
    double minY() const { return standardized().origin.y; }
    double maxX() const { const Rect r = standardized(); return r.origin.x + r.size.width; }
    double maxY() const { const Rect r = standardized(); return r.origin.y + r.size.height; }
    double midX() const { const Rect r = standardized(); return r.origin.x + r.size.width / 2; }
    double midY() const { const Rect r = standardized(); return r.origin.y + r.size.height / 2; }
    double width() const { return std::abs(size.width); }
    double height() const { return std::abs(size.height); }
    Point center() const { return { midX(), midY() }; }

    static Rect fromEdges(double minX, double minY, double maxX, double maxY)
    {
        return Rect(minX, minY, maxX - minX, maxY - minY);
    }

    // An empty rectangle still takes part by its place: (0, 0, 2, 2) united with (5, 5, 0, 0)
    // gives (0, 0, 5, 5).
    Rect united(const Rect& other) const
    {
        if (isNull())
            return other.standardized();
        if (other.isNull())
            return standardized();
        return fromEdges(std::min(minX(), other.minX()), std::min(minY(), other.minY()),
                         std::max(maxX(), other.maxX()), std::max(maxY(), other.maxY()));
    }

    // The overlap of two rectangles; the null rectangle when they do not meet.
    Rect intersected(const Rect& other) const
    {
        if (isNull() || other.isNull())
            return null();
        const double x0 = std::max(minX(), other.minX());
        const double y0 = std::max(minY(), other.minY());
        const double x1 = std::min(maxX(), other.maxX());
        const double y1 = std::min(maxY(), other.maxY());
        // The comparison is strict, so touching edges give an empty overlap rather than null:
        // spans 0 to 2 and 2 to 4 meet at x 2 with width 0.
        if (x1 < x0 || y1 < y0)
            return null();
        return fromEdges(x0, y0, x1, y1);
    }

    // Needs an overlap with area; sharing an edge or a corner is not enough.
    bool intersects(const Rect& other) const
    {
        const Rect overlap = intersected(other);
        return !overlap.isNull() && !overlap.isEmpty();
    }

    // The lower edges belong to the rectangle and the upper ones do not, so a point on the border
    // between two neighbours lies in one of them, and an empty rectangle contains nothing.
    bool contains(Point p) const
    {
        return !isNull() && p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
    }

    // Takes the distance off both sides: width 10 inset by 5 leaves an empty rectangle, by 6 gives
    // null. Negative distances grow it.
    Rect insetBy(double dx, double dy) const
    {
        if (isNull())
            return *this;
        Rect r = standardized();
        r.origin.x += dx;
        r.origin.y += dy;
        r.size.width -= 2 * dx;
        r.size.height -= 2 * dy;
        if (r.size.width < 0 || r.size.height < 0)
            return null();
        return r;
    }

    // Keeps the stored signs of the size, unlike insetBy, which standardizes.
    Rect offsetBy(double dx, double dy) const
    {
        if (isNull())
            return *this;
        return Rect(origin.x + dx, origin.y + dy, size.width, size.height);
    }

    // The smallest rectangle with integral edges that holds this one.
    Rect integral() const
    {
        if (isNull())
            return *this;
        // Rounds edges, not the size: x 0.5 with width 1 spans 0.5 to 1.5 and becomes 0 to 2.
        return fromEdges(std::floor(minX()), std::floor(minY()), std::ceil(maxX()), std::ceil(maxY()));
    }

    // Compares the stored fields, so a rectangle with a negative side differs from its
    // standardized form; two nulls are equal whatever their sizes.
    friend bool operator==(const Rect& a, const Rect& b)
    {
        if (a.isNull() || b.isNull())
            return a.isNull() && b.isNull();
        return a.origin == b.origin && a.size == b.size;
    }
};

} // namespace tolvo
