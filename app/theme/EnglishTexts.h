#pragma once
// The English texts of every key the screens show, until the dictionaries are installed.

#include <optional>
#include <string>
#include <string_view>

namespace app::theme {

std::optional<std::string> EnglishText(std::string_view key);

}  // namespace app::theme
