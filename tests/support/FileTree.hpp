#pragma once

#include <map>
#include <string>
#include <vector>

// Every regular file below root/folder for each folder, by its path relative to root, with
// its bytes.
std::map<std::string, std::string> filesUnder(const std::string& root,
                                              const std::vector<std::string>& folders);
