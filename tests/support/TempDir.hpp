#pragma once

#include <string>

// A fresh directory under the system's temporary folder, removed with its contents.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string file(const std::string& name) const { return path + "/" + name; }
    // Writes text to a file in the directory and returns its path.
    std::string write(const std::string& name, const std::string& text) const;

    std::string path;
};
