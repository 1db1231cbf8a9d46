#include "app/FrameTimes.h"

#include <algorithm>
#include <cstdio>

namespace app {

bool FrameTimes::Add(double milliseconds) {
    if (Done()) return false;
    _times.push_back(milliseconds);
    return Done();
}

std::string FrameTimes::Report() const {
    std::vector<double> sorted = _times;
    std::sort(sorted.begin(), sorted.end());
    const size_t n = sorted.size();
    const double median = n == 0       ? 0
                          : n % 2 == 1 ? sorted[n / 2]
                                       : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    const double worst = n == 0 ? 0 : sorted.back();
    char line[128];
    std::snprintf(line, sizeof line, "frame-times frames %zu median %.3f ms worst %.3f ms", n,
                  median, worst);
    return line;
}

}  // namespace app
