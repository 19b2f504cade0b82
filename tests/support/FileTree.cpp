/*
 * Loads whole subtrees into memory: it walks each listed folder recursively and stores every
 * regular file's raw bytes under that file's path relative to root.
 */
#include "tests/support/FileTree.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>

std::map<std::string, std::string> filesUnder(const std::string& root,
                                              const std::vector<std::string>& folders) {
    std::map<std::string, std::string> files;
    for (const std::string& folder : folders) {
        std::filesystem::path base = std::filesystem::path(root) / folder;
        // A missing folder adds nothing instead of failing.
        if (!std::filesystem::exists(base))
            continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(base)) {
            if (!entry.is_regular_file())
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            // With root /r, the file /r/a/b.txt gets the key a/b.txt.
            files[std::filesystem::relative(entry.path(), root).string()] =
                std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    return files;
}
