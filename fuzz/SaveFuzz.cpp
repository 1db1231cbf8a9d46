// The saved-game loader: whatever it accepts, it writes back as a record that reads back the same.

#include <cstdint>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "gameplay/GameSave.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    GameSave save;
    std::string error;
    if (!GameSave::FromJson(text, save, error)) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    const std::string written = save.ToJson();
    GameSave again;
    FUZZ_CHECK(GameSave::FromJson(written, again, error));
    FUZZ_CHECK(again.ToJson() == written);
    FUZZ_CHECK((again.CurrentGameBoard == nullptr) == (save.CurrentGameBoard == nullptr));
    if (save.CurrentGameBoard)
        FUZZ_CHECK(again.CurrentGameBoard->size() == save.CurrentGameBoard->size());
    return 0;
}
