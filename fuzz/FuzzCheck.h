#pragma once
// What every fuzz target shares: a property check that stops the run with a message, and a log
// that is quiet so that the fuzzer spends its time on the loaders.

#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"

#define FUZZ_CHECK(condition)                                                                     \
    do {                                                                                          \
        if (!(condition)) {                                                                       \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                         \
        }                                                                                         \
    } while (false)

namespace fuzz {

// Called at the top of each input; silences the log once.
inline void QuietLog() {
    static const bool quiet = [] {
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
}

}  // namespace fuzz
