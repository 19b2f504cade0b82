// The asset generator is reproducible: two runs write the same files, byte for byte, and
// they are the files the build put into the runtime folder.
#include "tests/support/FileTree.hpp"
#include "tests/support/Subprocess.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

TEST(GeneratorOutputTest, TwoRunsWriteIdenticalFiles) {
    TempDir first, second;
    for (const TempDir* dir : {&first, &second}) {
        // Only a guard against a hang: on a busy machine, or in the sanitized build, one run
        // takes minutes.
        ProcessOptions options;
        options.timeoutSeconds = 400.0;
        ProcessResult run = runProcess({UMBRA_ASSETGEN, dir->path}, options);
        ASSERT_FALSE(run.timedOut);
        ASSERT_EQ(run.exitCode, 0) << run.err;
    }
    const std::vector<std::string> folders{"models", "textures", "sounds", "icons"};
    std::map<std::string, std::string> a = filesUnder(first.path, folders),
                                       b = filesUnder(second.path, folders);
    ASSERT_GE(a.size(), 40u);
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [name, bytes] : a) {
        ASSERT_TRUE(b.count(name)) << name;
        EXPECT_TRUE(bytes == b[name]) << name << " differs between two runs";
    }

    std::map<std::string, std::string> built = filesUnder(UMBRA_RUNTIME_ROOT, folders);
    for (const auto& [name, bytes] : a) {
        ASSERT_TRUE(built.count(name)) << name << " is missing from the runtime folder";
        EXPECT_TRUE(bytes == built[name]) << name << " in the runtime folder is out of date";
    }
}
