#pragma once
// The engine's log: levelled lines to standard error, or to a sink a test installs.

#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    // Replaces the sink; an empty sink restores standard error. Returns the previous one.
    static Sink SetSink(Sink sink);
    // Lines below this level are dropped (default Info).
    static void SetMinimumLevel(LogLevel level);

    static void Write(LogLevel level, std::string_view message);

    template <typename... Parts>
    static void Debug(const Parts&... parts) {
        Write(LogLevel::Debug, Join(parts...));
    }
    template <typename... Parts>
    static void Info(const Parts&... parts) {
        Write(LogLevel::Info, Join(parts...));
    }
    template <typename... Parts>
    static void Warning(const Parts&... parts) {
        Write(LogLevel::Warning, Join(parts...));
    }
    template <typename... Parts>
    static void Error(const Parts&... parts) {
        Write(LogLevel::Error, Join(parts...));
    }

    template <typename... Parts>
    static std::string Join(const Parts&... parts) {
        std::ostringstream out;
        (out << ... << parts);
        return out.str();
    }
};

const char* ToString(LogLevel level);

}  // namespace engine
