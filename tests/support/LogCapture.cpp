/*
 * Puts a sink of its own into the process-wide engine log and hands the former one back at the
 * end, so captures must be nested: the last one made goes first.
 */
#include "tests/support/LogCapture.h"

namespace testing_support {

LogCapture::LogCapture() {
    engine::Log::SetMinimumLevel(engine::LogLevel::Debug);
    _previous = engine::Log::SetSink([this](engine::LogLevel level, std::string_view text) {
        _lines.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    // The installed sink points at this object, so it must be out before the lines are destroyed.
    engine::Log::SetSink(std::move(_previous));
    engine::Log::SetMinimumLevel(engine::LogLevel::Info);
}

int LogCapture::Count(const std::string& text) const {
    int n = 0;
    for (const auto& line : _lines) {
        if (line.Text.find(text) != std::string::npos) ++n;
    }
    return n;
}

std::string LogCapture::All() const {
    std::string all;
    for (const auto& line : _lines) {
        all += line.Text;
        all += '\n';
    }
    return all;
}

}  // namespace testing_support
