/*
 * Formats a stored-data record as text lines and appends them to the log file that the operator
 * opened. A comment typed in between stays pending until it goes out with the next write.
 */
#include "colour/stored_data_log.h"

#include <system_error>

#include "platform/files.h"

namespace ortavel {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

std::string StoredDataLines(const StoredDataRecord& record)
{
    std::string lines;
    for (std::size_t line = 0; line < record.Lines.size(); ++line) {
        const StoredLineData& data = record.Lines[line];
        // Unmeasured lines are skipped, but numbering keeps the record's index, so a record with
        // only its third line measured gives one line starting "3->".
        if (data.PixelCount == 0) {
            continue;
        }
        lines += std::to_string(line + 1) + "->v=" + std::to_string(data.PixelCount) +
                 " ic=" + std::to_string(data.ColourIndex) +
                 " is=" + std::to_string(data.SurfaceIndex) +
                 " cs=" + std::to_string(data.SurfaceCoverage) +
                 " d=" + std::to_string(data.Diameter) + " c=" + std::to_string(data.Class);
        lines += kLineEnd;
    }
    return lines;
}

void StoredDataLog::CommentChanged(std::string_view comment)
{
    pendingComment_ = std::string(comment) + std::string(kLineEnd);
}

bool StoredDataLog::Open(const std::filesystem::path& file, std::string_view comment)
{
    // Writes the comment passed in, not the pending one; the pending comment is then dropped.
    if (!AppendToFile(file, std::string(comment) + std::string(kLineEnd))) {
        file_.reset();
        return false;
    }
    file_ = file;
    pendingComment_.clear();
    return true;
}

bool StoredDataLog::Write(std::string_view lines)
{
    std::error_code error;
    // A vanished log file counts as success without writing. file_ stays set and the comment stays
    // pending, so logging resumes if the file appears again.
    if (!file_ || !std::filesystem::exists(*file_, error)) {
        return true;
    }
    // The comment and the lines go out in one append, and the comment is cleared only once that
    // append has succeeded.
    if (!AppendToFile(*file_, pendingComment_ + std::string(lines))) {
        file_.reset();
        return false;
    }
    pendingComment_.clear();
    return true;
}

}  // namespace ortavel
