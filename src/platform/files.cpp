#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace ortavel {
namespace {

constexpr std::string_view kTemporaryMark = ".ortavel-tmp-";
constexpr std::string_view kTemporarySuffix = "XXXXXX";

std::string Reason(int error)
{
    return std::strerror(error);
}

FileError WriteError(const std::filesystem::path& path, int error)
{
    return FileError("Impossibile scrivere il file " + path.string() + " (" + Reason(error) + ")");
}

// Writes from the descriptor's current position; the errno of the failure when it fails.
int WriteAll(int descriptor, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

std::optional<off_t> SizeOf(int descriptor)
{
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        return std::nullopt;
    }
    return status.st_size;
}

// Cuts the file back to the size it had before a failed write.
void CutBack(int descriptor, off_t size)
{
    while (::ftruncate(descriptor, size) != 0 && errno == EINTR) {
    }
}

}  // namespace

std::optional<std::string> ReadFileIfExists(const std::filesystem::path& path)
{
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        return std::nullopt;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw FileError("Impossibile leggere il file " + path.string());
    }
    std::ostringstream contents;
    contents << file.rdbuf();
    if (file.bad()) {
        throw FileError("Impossibile leggere il file " + path.string());
    }
    return std::move(contents).str();
}

void ReplaceFileAtomically(const std::filesystem::path& path, std::string_view bytes)
{
    // The temporary file sits in the same folder, so the rename cannot cross file systems.
    std::string temporary = (path.parent_path() / ("." + path.filename().string())).string();
    temporary.append(kTemporaryMark).append(kTemporarySuffix);
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0) {
        throw WriteError(path, errno);
    }
    int writeErrno = WriteAll(descriptor, bytes);
    if (writeErrno == 0 && ::fsync(descriptor) != 0) {
        writeErrno = errno;
    }
    // mkstemp creates the file readable by its owner only; a settings file is not a secret.
    ::fchmod(descriptor, 0644);
    ::close(descriptor);
    if (writeErrno != 0) {
        ::unlink(temporary.c_str());
        throw WriteError(path, writeErrno);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int renameErrno = errno;
        ::unlink(temporary.c_str());
        throw WriteError(path, renameErrno);
    }
    // Until the folder is on the disk, a power loss can bring the old file back, and with it
    // lose whatever was later written into the new one.
    SyncFolder(path.parent_path());
}

void SyncFolder(const std::filesystem::path& folder)
{
    const int descriptor =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

bool IsInterruptedWrite(std::string_view fileName)
{
    const std::size_t mark = fileName.rfind(kTemporaryMark);
    return fileName.size() > 1 && fileName.front() == '.' && mark != std::string_view::npos &&
           mark > 1 && fileName.size() - mark == kTemporaryMark.size() + kTemporarySuffix.size();
}

void RemoveInterruptedWrites(const std::filesystem::path& folder)
{
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        std::error_code ignored;
        if (IsInterruptedWrite(entry->path().filename().string()) &&
            entry->is_regular_file(ignored)) {
            std::filesystem::remove(entry->path(), ignored);
        }
    }
}

void WriteAtOrRollBack(int descriptor, const std::filesystem::path& path, std::string_view bytes,
                       off_t position)
{
    const std::optional<off_t> size = SizeOf(descriptor);
    if (!size) {
        throw WriteError(path, errno);
    }
    int writeErrno = ::lseek(descriptor, position, SEEK_SET) < 0 ? errno : 0;
    if (writeErrno == 0) {
        writeErrno = WriteAll(descriptor, bytes);
    }
    if (writeErrno == 0 && ::fdatasync(descriptor) != 0) {
        writeErrno = errno;
    }
    if (writeErrno != 0) {
        // The bytes that did get written would otherwise stay as a torn record at the end.
        CutBack(descriptor, *size);
        throw WriteError(path, writeErrno);
    }
}

bool AppendToFile(const std::filesystem::path& path, std::string_view bytes)
{
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        return false;
    }
    const std::optional<off_t> size = SizeOf(descriptor);
    const bool written = size && WriteAll(descriptor, bytes) == 0;
    if (size && !written) {
        CutBack(descriptor, *size);
    }
    return ::close(descriptor) == 0 && written;
}

}  // namespace ortavel
