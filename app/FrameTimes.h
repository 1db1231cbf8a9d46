#pragma once
// The main thread's time per frame over a number of frames, for --frame-times: one line with
// the median and the worst once that many frames have run.

#include <cstdint>
#include <string>
#include <vector>

namespace app {

class FrameTimes {
public:
    explicit FrameTimes(uint64_t frames) : _wanted(frames) {}

    // One frame that ran, in milliseconds; true when this was the last one wanted.
    bool Add(double milliseconds);
    bool Done() const { return _times.size() >= _wanted; }
    // "frame-times frames N median M ms worst W ms" (the median of an even count is the mean of
    // the middle two).
    std::string Report() const;

private:
    uint64_t _wanted;
    std::vector<double> _times;
};

}  // namespace app
