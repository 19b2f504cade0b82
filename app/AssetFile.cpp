/*
 * Reads a whole file into memory, but only when it is a regular file within a byte bound, and
 * otherwise records why it was not read. The constructor opens the file without blocking and
 * checks it with fstat before any read. It then reads into a buffer one byte larger than the size
 * fstat gave, so growth during the read shows up. The Descriptor closes the file on every return.
 * problem stays empty only when the read succeeds, and refused marks the refusals apart from plain
 * read errors.
 */
#include "app/AssetFile.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes the descriptor however the reading ends.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor() {
        if (fd >= 0) {
            close(fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    const int fd;
};

std::string bytes(std::uintmax_t count) {
    return std::to_string(count) + " bytes";
}

} // namespace

std::string beyondBound(const std::string& path, const std::string& what, const std::string& bound) {
    return path + " " + what + ", more than the largest allowed, " + bound;
}

AssetFile::AssetFile(const std::string& path, std::uintmax_t largestBytes) : path(path) {
    // Opening without blocking keeps a FIFO with no writer from stopping the game before it
    // can be told apart from a file.
    const Descriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.fd < 0) {
        problem = path + " cannot be read: " + std::strerror(errno);
        return;
    }
    struct stat info {};
    if (fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        refused = true;
        problem = path + " is not a regular file";
        return;
    }
    const auto declared = static_cast<std::uintmax_t>(info.st_size);
    if (declared > largestBytes) {
        refused = true;
        problem = beyondBound(path, "is " + bytes(declared), bytes(largestBytes));
        return;
    }
    // A file that grows while it is read stops at one byte past its bound.
    contents.resize(static_cast<std::size_t>(declared) + 1);
    std::size_t filled = 0;
    while (filled < contents.size()) {
        const ssize_t count = read(file.fd, &contents[filled], contents.size() - filled);
        // A read cut short by a signal is retried with the same offset.
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            problem = path + " cannot be read: " + std::strerror(errno);
            contents.clear();
            return;
        }
        if (count == 0) {
            break;
        }
        filled += static_cast<std::size_t>(count);
        // A full buffer still within the bound doubles, capped at bound + 1. With 10 bytes
        // declared and a bound of 100, a growing file fills 11, then 22, 44, 88 and 101 bytes. At
        // 101 the loop ends and the file is refused.
        if (filled == contents.size() && filled <= largestBytes) {
            contents.resize(std::min<std::uintmax_t>(filled * 2, largestBytes + 1));
        }
    }
    if (filled > largestBytes) {
        refused = true;
        problem = path + " grew beyond the largest allowed, " + bytes(largestBytes);
        contents.clear();
        return;
    }
    contents.resize(filled);
}
