// RECT compared and printed in test expectations.
#pragma once

#include <platform/win32/Types.h>

#include <ostream>

// Equal only when all four edges match, so two empty rectangles at different places differ.
// EXPECT_EQ on RECTs needs this.
inline bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline std::ostream& operator<<(std::ostream& out, const RECT& r)
{
    return out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
