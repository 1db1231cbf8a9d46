#pragma once
// Reads the lines the script driver's `board` command writes: one a card, its path, place,
// picture and side ("Canvas/Panels/Game/Board/Card_0_1 0,1 apple down at -243.5,243.5").

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

// Card paths by picture, in the order the lines give them; empty places are left out.
inline std::map<std::string, std::vector<std::string>> CardsByPicture(const std::string& output) {
    std::map<std::string, std::vector<std::string>> cards;
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string path, place, picture;
        if (!(words >> path >> place >> picture) || path.rfind("Canvas/", 0) != 0) continue;
        if (picture != "(empty)") cards[picture].push_back(path);
    }
    return cards;
}

}  // namespace testing_support
