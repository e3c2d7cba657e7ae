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

std::string Reason(int error)
{
    return std::strerror(error);
}

FileError WriteError(const std::filesystem::path& path, int error)
{
    return FileError("Impossibile scrivere il file " + path.string() + " (" + Reason(error) + ")");
}

bool WriteAll(int descriptor, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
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
    std::string temporary = path.string() + ".XXXXXX";
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0) {
        throw WriteError(path, errno);
    }
    const bool written = WriteAll(descriptor, bytes) && ::fsync(descriptor) == 0;
    const int writeErrno = errno;
    // mkstemp creates the file readable by its owner only; a settings file is not a secret.
    ::fchmod(descriptor, 0644);
    ::close(descriptor);
    if (!written) {
        ::unlink(temporary.c_str());
        throw WriteError(path, writeErrno);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int renameErrno = errno;
        ::unlink(temporary.c_str());
        throw WriteError(path, renameErrno);
    }
}

bool AppendToFile(const std::filesystem::path& path, std::string_view bytes)
{
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        return false;
    }
    const bool written = WriteAll(descriptor, bytes);
    return ::close(descriptor) == 0 && written;
}

}  // namespace ortavel
