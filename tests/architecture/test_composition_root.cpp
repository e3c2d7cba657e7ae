// The composition root stays a building site: the parts reach each other through small roles
// answered by the part that owns the answer, and the Workstation keeps only the building of the
// parts, start-up, the exit and the teardown. This reads the sources and names what outgrew it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace ortavel {
namespace {

namespace fs = std::filesystem;

const fs::path kRoot = ORTAVEL_SOURCE_DIR;

// A role is a handful of operations of one part; a class of more pure operations is a
// grab-bag named after its user.
constexpr int kMostOperationsOfARole = 8;
// The two interfaces that stand for a whole device or the operator, not for a part: every view
// and message reaches the operator through Ui, and ColourLink is the colour unit's protocol.
const std::set<std::string> kWholeInterfaces = {"Ui", "ColourLink"};

constexpr int kMostWorkstationLines = 500;
constexpr int kMostWorkstationMembers = 40;

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool IsHeaderOfTheCore(const fs::path& path)
{
    return path.extension() == ".h" && path.string().find("/ui/") == std::string::npos;
}

struct ClassBody {
    std::string Name;
    std::string Body;
};

// The classes a header declares, with the text between their braces.
std::vector<ClassBody> Classes(const std::string& text)
{
    std::vector<ClassBody> classes;
    const std::regex head(R"(\nclass (\w+)(?: final)?(?:\s*:[^{;]*)?\s*\{)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), head);
         it != std::sregex_iterator(); ++it) {
        const std::size_t open = static_cast<std::size_t>(it->position() + it->length());
        int depth = 1;
        std::size_t at = open;
        for (; at < text.size() && depth > 0; ++at) {
            depth += text[at] == '{' ? 1 : text[at] == '}' ? -1 : 0;
        }
        classes.push_back({(*it)[1], text.substr(open, at - open)});
    }
    return classes;
}

int PureOperations(const std::string& body)
{
    const std::regex pure(R"(\)\s*(const\s*)?(override\s*)?=\s*0\s*;)");
    return static_cast<int>(std::distance(std::sregex_iterator(body.begin(), body.end(), pure),
                                          std::sregex_iterator()));
}

TEST(CompositionRoot, NoRoleHasMoreThanAHandfulOfOperations)
{
    std::string report;
    for (const auto& entry : fs::recursive_directory_iterator(kRoot / "src")) {
        if (!IsHeaderOfTheCore(entry.path())) {
            continue;
        }
        for (const ClassBody& declared : Classes(ReadText(entry.path()))) {
            const int operations = PureOperations(declared.Body);
            if (operations > kMostOperationsOfARole && !kWholeInterfaces.contains(declared.Name)) {
                report += fs::relative(entry.path(), kRoot).string() + ": " + declared.Name +
                          " has " + std::to_string(operations) + " operations\n";
            }
        }
    }
    EXPECT_TRUE(report.empty()) << report;
}

// The files that declare the Workstation or define its members.
std::vector<fs::path> WorkstationFiles()
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(kRoot / "src" / "workstation")) {
        const std::string text = ReadText(entry.path());
        if (text.find("class Workstation ") != std::string::npos ||
            text.find("Workstation::") != std::string::npos) {
            files.push_back(entry.path());
        }
    }
    return files;
}

TEST(CompositionRoot, TheWorkstationOnlyBuildsStartsAndEnds)
{
    int lines = 0;
    for (const fs::path& file : WorkstationFiles()) {
        const std::string text = ReadText(file);
        lines += static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    }
    EXPECT_LT(lines, kMostWorkstationLines);

    const std::string header = ReadText(kRoot / "src" / "workstation" / "workstation.h");
    const std::regex member(R"(\n    [A-Za-z_:<>,\s&*]+ \w+_(?: = [^;]*|\{[^;]*\})?;)");
    const auto members = std::distance(std::sregex_iterator(header.begin(), header.end(), member),
                                       std::sregex_iterator());
    EXPECT_GT(members, 0) << "no data member found: the pattern no longer reads the header";
    EXPECT_LT(members, kMostWorkstationMembers);
}

// A member function of the Workstation whose whole body hands the call to one member under the
// same name is a switchboard's line: the caller should hold the member itself.
TEST(CompositionRoot, TheWorkstationForwardsNoCall)
{
    const std::regex forward(
        R"(Workstation::(\w+)\([^)]*\)(?: const)?\s*\{\s*(?:return )?\w+_(?:\.\w+(?:\(\))?)*\.(\w+)\([^;]*\);\s*\})");
    std::string report;
    for (const fs::path& file : WorkstationFiles()) {
        const std::string text = ReadText(file);
        for (auto it = std::sregex_iterator(text.begin(), text.end(), forward);
             it != std::sregex_iterator(); ++it) {
            report += file.filename().string() + ": Workstation::" + (*it)[1].str() + " → " +
                      (*it)[2].str() + "\n";
        }
    }
    EXPECT_TRUE(report.empty()) << report;
}

}  // namespace
}  // namespace ortavel
