/*
 * Tests the whole-file helpers: atomic replacement, reading and appending, a positioned write that
 * rolls back, and removal of copies left by interrupted replacements. FileSizeLimit makes a write
 * past a chosen size fail with EFBIG, standing for a full disk. KilledWhenAFileGrowsPast runs the
 * write in a forked child that SIGXFSZ kills, standing for a crash. In every failure case the old
 * contents must survive, and a temporary copy may stay behind only after a kill.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/file_size_limit.h"
#include "support/temp_folder.h"

namespace ortavel {
namespace {

using testing::TempFolder;

TEST(AtomicReplacement, ReplacesTheWholeFileAndLeavesNoTemporaryBehind)
{
    TempFolder folder;
    // The old contents are longer than the new ones, so an in-place overwrite without truncation
    // would leave a tail behind.
    folder.Write("ov7.ini", "old contents that are longer");
    ReplaceFileAtomically(folder / "ov7.ini", "new\r\n");
    EXPECT_EQ(folder.Read("ov7.ini"), "new\r\n");
    // Only the target is left in the folder, so the temporary used for the replacement did not
    // stay.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(AtomicReplacement, AFailedWriteLeavesTheOldFileAndThrows)
{
    TempFolder folder;
    // A regular file where a folder is expected makes creating anything below it fail.
    folder.Write("blocker", "a file, so nothing can be created below it");
    EXPECT_THROW(ReplaceFileAtomically(folder / "blocker" / "ov7.ini", "x"), FileError);
    EXPECT_EQ(folder.Read("blocker"), "a file, so nothing can be created below it");
}

TEST(WholeFiles, ReadMissingAndPresentFiles)
{
    TempFolder folder;
    EXPECT_EQ(ReadFileIfExists(folder / "missing"), std::nullopt);
    // The embedded NUL checks that the read returns all three bytes instead of stopping at the
    // zero.
    folder.Write("data", std::string("a\0b", 3));
    EXPECT_EQ(ReadFileIfExists(folder / "data"), std::string("a\0b", 3));
}

TEST(WholeFiles, AppendCreatesThenAppends)
{
    TempFolder folder;
    EXPECT_TRUE(AppendToFile(folder / "lm3.log", "one"));
    EXPECT_TRUE(AppendToFile(folder / "lm3.log", "two"));
    EXPECT_EQ(folder.Read("lm3.log"), "onetwo");
    // A missing folder is not created; the append reports failure with false instead of throwing.
    EXPECT_FALSE(AppendToFile(folder / "no-such-folder" / "lm3.log", "x"));
}

}  // namespace
}  // namespace ortavel

namespace ortavel {
namespace {

using testing::FileSizeLimit;
using testing::KilledWhenAFileGrowsPast;
using testing::TempFolder;

// Names are sorted so the comparisons do not depend on the order the directory iterator returns
// them in.
std::vector<std::string> FileNames(const TempFolder& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Both ways of adding bytes at the end of a file, on a disk that fills after one more byte.
TEST(FullDisk, AWriteThatFailsPartWayIsCutBackOffTheFile)
{
    const std::string before(390, 'r');  // two records of 195 bytes
    const std::string record(195, 'n');
    TempFolder folder;

    folder.Write("bolle.dat", before);
    {
        // One byte of room: the 195-byte record starts to go in and then fails, so
        // WriteAtOrRollBack must cut the partial byte off and throw.
        const FileSizeLimit fullDisk(before.size() + 1);
        const int descriptor = ::open((folder / "bolle.dat").c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(descriptor, 0);
        EXPECT_THROW(WriteAtOrRollBack(descriptor, folder / "bolle.dat", record,
                                       static_cast<off_t>(before.size())),
                     FileError);
        ::close(descriptor);
    }
    EXPECT_EQ(folder.Read("bolle.dat"), before);

    folder.Write("lm3.log", before);
    {
        const FileSizeLimit fullDisk(before.size() + 1);
        // AppendToFile meets the same limit, returns false, and must also cut the partial record
        // back off the file.
        EXPECT_FALSE(AppendToFile(folder / "lm3.log", record));
    }
    EXPECT_EQ(folder.Read("lm3.log"), before);

    // With room, the same calls add the record whole.
    EXPECT_TRUE(AppendToFile(folder / "lm3.log", record));
    EXPECT_EQ(folder.Read("lm3.log"), before + record);
}

TEST(InterruptedWrites, AFullDiskLeavesTheOldFileAndNoCopy)
{
    TempFolder folder;
    folder.Write("ov7.ini", "[ov7]\r\nkappa1=1234\r\n");
    {
        // 64 bytes let part of the 100-byte copy be written, and the failed replacement must
        // delete that copy and keep ov7.ini as it was.
        const FileSizeLimit fullDisk(64);
        EXPECT_THROW(ReplaceFileAtomically(folder / "ov7.ini", std::string(100, 'x')), FileError);
    }
    EXPECT_EQ(folder.Read("ov7.ini"), "[ov7]\r\nkappa1=1234\r\n");
    EXPECT_EQ(FileNames(folder), std::vector<std::string>{"ov7.ini"});
}

// A kill in the middle of a replacement leaves the old file whole and a copy of the one
// recognised pattern, which the start-up clearing removes along with no other file.
TEST(InterruptedWrites, AKilledReplacementLeavesACopyThatTheClearingRemoves)
{
    TempFolder folder;
    folder.Write("traccia.txt", "old export\r\n");
    // The child dies in the middle of writing the copy, so no cleanup runs and the partial copy
    // stays beside the old file.
    ASSERT_TRUE(KilledWhenAFileGrowsPast(
        64, [&] { ReplaceFileAtomically(folder / "traccia.txt", std::string(100, 'x')); }));
    EXPECT_EQ(folder.Read("traccia.txt"), "old export\r\n");
    const std::vector<std::string> afterKill = FileNames(folder);
    ASSERT_EQ(afterKill.size(), 2U);
    // The copy sorts first because its name starts with a dot; the other entry is traccia.txt.
    EXPECT_TRUE(IsInterruptedWrite(afterKill[0])) << afterKill[0];

    // Files of other programs and names close to the pattern stay.
    const std::vector<std::string> kept{".ortavel-tmp-abcdef",   "bolle.dat.Ab12Cd",
                                        "ov7.ini.ortavel-tmp-x", "ov7.tmp",
                                        "traccia.txt",           "x.ortavel-tmp-abcdef"};
    // Writes each near-miss name except traccia.txt, which already exists.
    for (const std::string& name : kept) {
        if (name != "traccia.txt") {
            folder.Write(name, "keep");
        }
    }
    // A directory whose name matches the pattern is expected to stay, so only the matching file is
    // removed.
    std::filesystem::create_directory(folder / ".archivio.txt.ortavel-tmp-abcdef");
    folder.Write(".ov7.ini.ortavel-tmp-Zz9Yy8", "left by a kill");

    RemoveInterruptedWrites(folder.Path());
    std::vector<std::string> expected = kept;
    expected.push_back(".archivio.txt.ortavel-tmp-abcdef");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FileNames(folder), expected);
    // A missing folder is accepted without an exception.
    RemoveInterruptedWrites(folder / "missing");
}

}  // namespace
}  // namespace ortavel
