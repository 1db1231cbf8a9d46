#pragma once
// Captures the engine log for the lifetime of the object, so a test can assert on the lines.

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace testing_support {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        engine::LogLevel Level;
        std::string Text;
    };

    const std::vector<Line>& Lines() const { return _lines; }
    // Number of captured lines that contain the given text.
    int Count(const std::string& text) const;
    bool Contains(const std::string& text) const { return Count(text) > 0; }
    std::string All() const;
    void Clear() { _lines.clear(); }

private:
    std::vector<Line> _lines;
    engine::Log::Sink _previous;
};

}  // namespace testing_support
