#include "platform/files.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace ortavel {
namespace {

using testing::TempFolder;

TEST(AtomicReplacement, ReplacesTheWholeFileAndLeavesNoTemporaryBehind)
{
    TempFolder folder;
    folder.Write("ov7.ini", "old contents that are longer");
    ReplaceFileAtomically(folder / "ov7.ini", "new\r\n");
    EXPECT_EQ(folder.Read("ov7.ini"), "new\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(AtomicReplacement, AFailedWriteLeavesTheOldFileAndThrows)
{
    TempFolder folder;
    folder.Write("blocker", "a file, so nothing can be created below it");
    EXPECT_THROW(ReplaceFileAtomically(folder / "blocker" / "ov7.ini", "x"), FileError);
    EXPECT_EQ(folder.Read("blocker"), "a file, so nothing can be created below it");
}

TEST(WholeFiles, ReadMissingAndPresentFiles)
{
    TempFolder folder;
    EXPECT_EQ(ReadFileIfExists(folder / "missing"), std::nullopt);
    folder.Write("data", std::string("a\0b", 3));
    EXPECT_EQ(ReadFileIfExists(folder / "data"), std::string("a\0b", 3));
}

TEST(WholeFiles, AppendCreatesThenAppends)
{
    TempFolder folder;
    EXPECT_TRUE(AppendToFile(folder / "lm3.log", "one"));
    EXPECT_TRUE(AppendToFile(folder / "lm3.log", "two"));
    EXPECT_EQ(folder.Read("lm3.log"), "onetwo");
    EXPECT_FALSE(AppendToFile(folder / "no-such-folder" / "lm3.log", "x"));
}

}  // namespace
}  // namespace ortavel
