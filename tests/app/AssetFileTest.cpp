#include "app/AssetFile.hpp"

#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

TEST(AssetFile, ReadsARegularFileWholeUpToItsBound) {
    const TempDir dir;
    const std::string path = dir.write("ten.txt", "0123456789");
    const AssetFile within(path, 10);
    EXPECT_TRUE(within.isRead());
    EXPECT_EQ(within.getContents(), "0123456789");
    EXPECT_EQ(within.getProblem(), "");

    const AssetFile beyond(path, 9);
    EXPECT_FALSE(beyond.isRead());
    EXPECT_TRUE(beyond.isRefused());
    EXPECT_EQ(beyond.getProblem(), path + " is 10 bytes, more than the largest allowed, 9 bytes");
    EXPECT_EQ(beyond.size(), 0u);
}

// None of these may block or run on: each is refused (or found missing) before a byte is read.
TEST(AssetFile, RefusesWhatIsNotARegularFileAndNamesWhatIsMissing) {
    const TempDir dir;
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string device = dir.file("zero");
    std::filesystem::create_symlink("/dev/zero", device);
    for (const std::string& path : {fifo, device, dir.path}) {
        const AssetFile file(path, 1024);
        EXPECT_TRUE(file.isRefused()) << path;
        EXPECT_EQ(file.getProblem(), path + " is not a regular file");
    }

    const AssetFile missing(dir.file("missing"), 1024);
    EXPECT_FALSE(missing.isRead());
    EXPECT_FALSE(missing.isRefused());
    EXPECT_EQ(missing.getProblem(), dir.file("missing") + " cannot be read: No such file or directory");
}

// A file that says it is empty but is not, as the kernel's own files do, is read only up to
// the bound.
TEST(AssetFile, AFileLongerThanItsStatedSizeStopsAtTheBound) {
    const AssetFile status("/proc/self/status", 16);
    EXPECT_TRUE(status.isRefused());
    EXPECT_EQ(status.getProblem(), "/proc/self/status grew beyond the largest allowed, 16 bytes");
    const AssetFile whole("/proc/self/status", 1 << 20);
    EXPECT_TRUE(whole.isRead());
    EXPECT_EQ(whole.getContents().rfind("Name:", 0), 0u);
}
