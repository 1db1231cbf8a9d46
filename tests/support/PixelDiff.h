#pragma once
// How many pixels of two targets of one size differ by more than `levels` of 255 in a channel;
// the first few of them are named in `where` when it is given.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/SoftwareTarget.h"

namespace testing_support {

inline int DifferentPixels(const engine::SoftwareTarget& a, const engine::SoftwareTarget& b,
                           float levels, std::string* where = nullptr) {
    int n = 0;
    for (int y = 0; y < std::min(a.Height(), b.Height()); ++y) {
        for (int x = 0; x < std::min(a.Width(), b.Width()); ++x) {
            const engine::Color p = a.PixelAt(x, y), q = b.PixelAt(x, y);
            if (std::max({std::fabs(p.r - q.r), std::fabs(p.g - q.g), std::fabs(p.b - q.b),
                          std::fabs(p.a - q.a)}) <= levels / 255) {
                continue;
            }
            if (where && n < 5) *where += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
            ++n;
        }
    }
    return n;
}

}  // namespace testing_support
