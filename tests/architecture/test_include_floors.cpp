// The folders of src/ are floors: a file includes only its own folder and the ones below it,
// in the order docs/ARCHITECTURE.md lists them, and only ui/ folders and app/ reach Qt. This
// reads every #include line of src/ and names each one that breaks the rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace ortavel {
namespace {

namespace fs = std::filesystem;

const fs::path kRoot = ORTAVEL_SOURCE_DIR;

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The numbered list under "## Floors", each item starting with the folder in backticks.
std::vector<std::string> FloorsFromArchitecturePage()
{
    std::istringstream page(ReadText(kRoot / "docs" / "ARCHITECTURE.md"));
    const std::regex item(R"(^\d+\. `([a-z_]+)/`)");
    std::vector<std::string> floors;
    bool inSection = false;
    for (std::string line; std::getline(page, line);) {
        if (line.starts_with("## ")) {
            inSection = line == "## Floors";
            continue;
        }
        std::smatch match;
        if (inSection && std::regex_search(line, match, item)) {
            floors.push_back(match[1]);
        }
    }
    return floors;
}

struct SourceFile {
    fs::path Path;       // relative to src/
    std::string Folder;  // its floor: the first folder of the path
    bool MayUseQt;       // in a ui/ folder, or in app/
};

std::vector<SourceFile> SourceFiles()
{
    std::vector<SourceFile> files;
    for (const auto& entry : fs::recursive_directory_iterator(kRoot / "src")) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) {
            continue;
        }
        const fs::path relative = fs::relative(entry.path(), kRoot / "src");
        const std::string folder = relative.begin()->string();
        const bool inUi = std::any_of(relative.begin(), relative.end(),
                                      [](const fs::path& part) { return part == "ui"; });
        files.push_back({relative, folder, inUi || folder == "app"});
    }
    std::sort(files.begin(), files.end(),
              [](const SourceFile& a, const SourceFile& b) { return a.Path < b.Path; });
    return files;
}

std::vector<std::string> Includes(const fs::path& path)
{
    std::istringstream text(ReadText(path));
    const std::regex include(R"(^\s*#\s*include\s*([<"][^>"]+[>"]))");
    std::vector<std::string> found;
    for (std::string line; std::getline(text, line);) {
        std::smatch match;
        if (std::regex_search(line, match, include)) {
            found.push_back(match[1]);
        }
    }
    return found;
}

std::optional<std::size_t> FloorOf(const std::vector<std::string>& floors,
                                   const std::string& folder)
{
    const auto found = std::find(floors.begin(), floors.end(), folder);
    if (found == floors.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - floors.begin());
}

bool IsQtHeader(const std::string& include)
{
    return include.starts_with("<Q") || include.starts_with("<qt");
}

// The problems of one file: an include of a higher floor, of a ui/ header or Qt from a file
// that may not use Qt, of a folder the page does not list.
std::vector<std::string> Problems(const std::vector<std::string>& floors, const SourceFile& file)
{
    std::vector<std::string> problems;
    const std::string name = "src/" + file.Path.generic_string();
    const std::optional<std::size_t> own = FloorOf(floors, file.Folder);
    if (!own) {
        problems.push_back(name + ": folder " + file.Folder +
                           "/ is not among the floors of docs/ARCHITECTURE.md");
        return problems;
    }
    for (const std::string& include : Includes(kRoot / "src" / file.Path)) {
        if (IsQtHeader(include) && !file.MayUseQt) {
            problems.push_back(name + " includes " + include + ": Qt outside ui/ and app/");
            continue;
        }
        if (!include.starts_with("\"")) {
            continue;
        }
        const std::string path = include.substr(1, include.size() - 2);
        const std::size_t slash = path.find('/');
        if (slash == std::string::npos) {
            continue;
        }
        const std::string folder = path.substr(0, slash);
        const std::optional<std::size_t> floor = FloorOf(floors, folder);
        if (!floor) {
            continue;  // not a folder of src/ (the simulator's, for example)
        }
        if (*floor > *own) {
            problems.push_back(name + " includes " + include + ": " + folder + "/ is above " +
                               file.Folder + "/");
        } else if (path.find("/ui/") != std::string::npos && !file.MayUseQt) {
            problems.push_back(name + " includes " + include + ": a ui/ header outside ui/");
        }
    }
    return problems;
}

TEST(IncludeFloors, EveryFileIncludesOnlyItsFloorAndTheOnesBelow)
{
    const std::vector<std::string> floors = FloorsFromArchitecturePage();
    ASSERT_FALSE(floors.empty()) << "docs/ARCHITECTURE.md lists no floors under \"## Floors\"";
    const std::vector<SourceFile> files = SourceFiles();
    ASSERT_FALSE(files.empty());
    std::vector<std::string> problems;
    for (const SourceFile& file : files) {
        const std::vector<std::string> found = Problems(floors, file);
        problems.insert(problems.end(), found.begin(), found.end());
    }
    std::string report;
    for (const std::string& problem : problems) {
        report += problem + "\n";
    }
    EXPECT_TRUE(problems.empty()) << report;
}

}  // namespace
}  // namespace ortavel
