#pragma once
// Files that a program makes beside a log before they go under a log's name.
// Each one's name tells which program made it, by its process id and start
// time, so that a later program can tell a file left by a program that has
// ended, which it removes, from one still in use, which it leaves. A file
// about to take the place of ".prev.txt" by a swap also names itself, so that
// the run it then holds is put back where its maker ended before the swap
// that follows.

#include "Varlok/LogFile.h"
#include "platform/fs/UniqueFd.h"

#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

// Makes a new file of this program's own beside the log, private to the
// user; its name is set. Nothing, with errno set, where none can be made.
[[nodiscard]] platform::UniqueFd MakePrivateLogFile(const std::string& log, std::string& name);

// Renames this program's file, open as fd, to a name that tells which file
// it is, by a rename that takes no name another gave; name is then the new
// one. False, with errno set, where it cannot.
[[nodiscard]] bool NamePrivateLogFileForItself(int fd, std::string& name);

// Removes the files that programs now ended made beside the log. A file that
// named itself and is now ".prev.txt" holds the run that was there: the file
// left under the name it had goes back over ".prev.txt" instead. Where it
// cannot be told whether a file's maker still runs, the file stays.
void RemovePrivateFilesOfEndedPrograms(const std::string& log);

// A new log's content, or a copy of a log, in a file of this writer's own
// beside the log, not yet under a log's name. Its name goes again with the
// object, and with it whatever the name holds by then, unless it is kept;
// one that a writer killed on its way leaves is removed, or put back, by the
// next that makes a log.
class FreshLogFile {
public:
    explicit FreshLogFile(const std::string& log) : m_fd(MakePrivateLogFile(log, m_name)) {}
    ~FreshLogFile();
    FreshLogFile(const FreshLogFile&) = delete;
    FreshLogFile& operator=(const FreshLogFile&) = delete;

    // Writes the content in; where it is not in, why: notOpened (no file
    // could be made) or notWritten, with errno set.
    [[nodiscard]] std::optional<NewLog> fill(std::string_view content) const;
    // The same with what the file open as source holds from where it is
    // read, at most as many bytes as given.
    [[nodiscard]] std::optional<NewLog> fillFrom(int source,
                                                 off_t most = std::numeric_limits<off_t>::max()) const;
    [[nodiscard]] bool opened() const { return static_cast<bool>(m_fd); }
    [[nodiscard]] const std::string& name() const { return m_name; }
    // Gives the file a name that tells which file it is, by a rename that
    // takes no name another writer gave; false, with errno set, where it cannot.
    [[nodiscard]] bool nameForItself() { return NamePrivateLogFileForItself(m_fd.get(), m_name); }
    // Moves the file to the name, which must be free, for good; false, with
    // errno set, when it cannot.
    [[nodiscard]] bool renameAs(const std::string& name);
    // Moves the file over the name, whatever the name holds.
    [[nodiscard]] bool renameOver(const std::string& name);
    // Leaves the file under its own name.
    void keep() { m_name.clear(); }

private:
    std::string m_name; // empty where nothing is left to take away
    platform::UniqueFd m_fd;
};
