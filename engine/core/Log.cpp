/*
 * Sends messages at or above a minimum level to a replaceable sink, or to stderr when none is set.
 * One mutex guards both settings, so threads may log and reconfigure at the same time.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {

std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}

Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}

LogLevel& MinimumLevel() {
    static LogLevel level = LogLevel::Info;
    return level;
}

}  // namespace

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(SinkMutex());
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

void Log::SetMinimumLevel(LogLevel level) {
    std::lock_guard lock(SinkMutex());
    MinimumLevel() = level;
}

void Log::Write(LogLevel level, std::string_view message) {
    std::lock_guard lock(SinkMutex());
    if (level < MinimumLevel()) return;
    if (CurrentSink()) {
        // The mutex is held during the call, so sink calls never overlap, and a sink must not log:
        // the mutex is not recursive.
        CurrentSink()(level, message);
        return;
    }
    // The precision bounds the read, as a string_view need not end in a null.
    std::fprintf(stderr, "[%s] %.*s\n", ToString(level), static_cast<int>(message.size()),
                 message.data());
}

}  // namespace engine
