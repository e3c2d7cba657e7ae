// The program's files at start-up: settings it cannot read are named and left as they are, and
// the copies that interrupted saves left behind are cleared.
#include <gtest/gtest.h>

#include <string>

#include "base/text.h"
#include "headless_fixture.h"

namespace ortavel {
namespace {

using namespace literals;
using testing::kPatience;
using testing::TempFolder;

class FileSafety : public testing::HeadlessFixture {
protected:
    TempFolder folder;
    TempFolder traceFolder;

    // The loopback settings with the trace folder, then more.
    void WriteSettingsWithTrace(std::string_view more) const
    {
        WriteSettings(folder, {}, more);
        std::string settings = folder.Read("ov7.ini");
        settings.insert(settings.find("com1="),
                        "cartella_traccia=" + traceFolder.Path().string() + "\r\n");
        folder.Write("ov7.ini", settings);
    }

    std::string RunUntilExit()
    {
        auto program = Start(folder, "exit\n");
        EXPECT_EQ(program->WaitForExit(kPatience), 0) << program->Output();
        return program->Output();
    }
};

TEST_F(FileSafety, StartUpNamesUnreadKeysAndClearsTheCopiesOfInterruptedSaves)
{
    WriteSettingsWithTrace("[ov7]\r\nkappa1=1234\r\nbarcodedelay=1O\r\n");
    for (const TempFolder* place : {&folder, &traceFolder}) {
        place->Write(".ov7.ini.ortavel-tmp-a1B2c3", "left by a kill");
        place->Write(".traccia.txt.ortavel-tmp-Zz9Yy8", "left by a kill");
        place->Write("ov7.ini.a1B2c3", "not ours");
    }
    traceFolder.Write("traccia.txt", "the last export\r\n");
    const std::string settings = folder.Read("ov7.ini");

    const std::string output = RunUntilExit();

    EXPECT_NE(output.find("ERROR Valori non validi nel file ov7.ini"), std::string::npos) << output;
    EXPECT_NE(output.find("\n[ov7] barcodedelay=1O: '1O' is not a valid integer value\n"),
              std::string::npos)
        << output;
    EXPECT_EQ(folder.Read("ov7.ini"), settings);
    for (const TempFolder* place : {&folder, &traceFolder}) {
        EXPECT_FALSE(place->Exists(".ov7.ini.ortavel-tmp-a1B2c3"));
        EXPECT_FALSE(place->Exists(".traccia.txt.ortavel-tmp-Zz9Yy8"));
        EXPECT_EQ(place->Read("ov7.ini.a1B2c3"), "not ours");
    }
    EXPECT_EQ(traceFolder.Read("traccia.txt"), "the last export\r\n");
}

// UTF-16 settings and program store: each is named, nothing is taken from either, and both
// keep their bytes.
TEST_F(FileSafety, FilesThatCannotBeTextAreNamedAndLeftAsTheyAre)
{
    std::string utf16 = "\xFF\xFE";
    for (const char c : std::string_view("[ov7]\r\ncom=1\r\n")) {
        utf16 += std::string{c, '\0'};
    }
    folder.Write("ov7.ini", utf16);
    folder.Write("programmi.lm3", utf16);

    const std::string output = RunUntilExit();

    for (const std::string_view name : {"ov7.ini", "programmi.lm3"}) {
        EXPECT_NE(output.find(Cp1252ToUtf8("ERROR Il file "_cp + (folder / name).string() +
                                           " non è un testo leggibile"_cp)),
                  std::string::npos)
            << output;
        EXPECT_EQ(folder.Read(name), utf16);
    }
}

// A UTF-8 byte-order mark before the first section is no reason to ignore it.
TEST_F(FileSafety, SettingsSavedWithAByteOrderMarkAreRead)
{
    WriteSettings(folder, {}, "[ov7]\r\ncom=16\r\n");
    folder.Write("ov7.ini", "\xEF\xBB\xBF[ov7]\r\ncom=16\r\n" + folder.Read("ov7.ini"));

    const std::string output = RunUntilExit();

    // The port of the file, not the default COM1, is the one the program turns down.
    EXPECT_NE(output.find("COM16"), std::string::npos) << output;
}

}  // namespace
}  // namespace ortavel
