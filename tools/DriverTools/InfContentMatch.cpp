/*
 * Searches a text file for a line holding a given text and works out the name of an INF copy's
 * companion. One growing buffer serves the whole search, which ends at the first match.
 */
#include "tools/DriverTools/InfContentMatch.h"

#include "platform/fs/UniqueFd.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>

namespace {

// getline allocates and enlarges this buffer on the C heap, so it is released with free, whichever
// way the search ends.
struct LineBuffer {
    char* text = nullptr;
    std::size_t capacity = 0;
    ~LineBuffer() { std::free(text); }
};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The file for reading, only when it is a regular file and no link.
std::unique_ptr<std::FILE, FileCloser> OpenTextFile(const std::string& path) {
    // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer; the check below then
    // turns it away.
    platform::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (!fd || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return nullptr;
    std::unique_ptr<std::FILE, FileCloser> file(::fdopen(fd.get(), "r"));
    // The stream owns the descriptor from here on; without the release it would be closed twice.
    if (file)
        fd.release();
    return file;
}

// Text mode: the line without its end, CR LF as well as LF.
std::string_view WithoutLineEnd(const char* text, ssize_t length) {
    std::string_view line(text, static_cast<std::size_t>(length));
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    return line;
}

} // namespace

std::optional<InfContentMatch> FindContentLine(const std::string& path, std::string_view text) {
    const auto file = OpenTextFile(path);
    if (!file)
        return std::nullopt;
    LineBuffer buffer;
    std::optional<std::string> firstLine;
    ssize_t length = 0;
    while ((length = ::getline(&buffer.text, &buffer.capacity, file.get())) >= 0) {
        const std::string_view line = WithoutLineEnd(buffer.text, length);
        // Copied into a string because the next getline overwrites the buffer the view points
        // into.
        if (!firstLine && !line.empty())
            firstLine = std::string(line);
        if (line.find(text) != std::string_view::npos)
            return InfContentMatch{firstLine.value_or(std::string()), std::string(line)};
    }
    return std::nullopt;
}

std::optional<std::string> CompanionPnfName(const std::string& infName) {
    constexpr std::size_t kPrefixLength = 3; // "oem"
    const auto dot = infName.find('.');
    if (dot == std::string::npos)
        return std::nullopt;
    // For "oem12.inf" the dot is at 5, so two characters from 3 give "12"; a dot at 3 or earlier
    // gives "oem.pnf".
    const std::string number = dot > kPrefixLength ? infName.substr(kPrefixLength, dot - kPrefixLength) : "";
    return "oem" + number + ".pnf";
}
