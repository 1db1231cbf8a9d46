/*
 * Creates a uniquely named directory in the constructor and deletes it in the destructor, with
 * static helpers that move whole files as raw bytes.
 */
#include "tests/support/TempFolder.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testing_support {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ghost-pairs-test-XXXXXX");
    // mkdtemp writes the real name over the trailing X characters, so the pattern is the path
    // afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    _path = pattern;
}

TempFolder::~TempFolder() {
    std::error_code error;
    // A test may have left a folder read-only; give write access back before removing.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(_path, error)) {
        // Links are skipped because permissions would follow them and change a folder outside this
        // one.
        if (entry.is_directory(error) && !entry.is_symlink(error)) {
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, error);
        }
    }
    // The iterator yields what lies inside, so the root needs its own call.
    std::filesystem::permissions(_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, error);
    std::filesystem::remove_all(_path, error);
}

void TempFolder::WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // A failed open leaves the stream failed, so this check catches that too.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string TempFolder::ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace testing_support
