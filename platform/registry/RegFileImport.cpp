/*
 * Turns the bytes of a .reg file into edits and writes them to the registry, reporting the first
 * failure with its status, line and message. Reading, decoding and parsing finish before apply
 * runs, so a faulty file changes nothing. apply opens a batch for each root the edits touch,
 * replays the edits in file order through one current key, then commits the batches. An early
 * return destroys the open batches, which ends them without a commit.
 */
#include "platform/registry/RegFileImport.h"

#include "platform/errors/Win32Errors.h"
#include "platform/fs/UniqueFd.h"
#include "platform/registry/RegFileParser.h"
#include "platform/registry/Registry.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace platform::registry {
namespace {

// Batches are always taken in this order, so two imports cannot deadlock.
const std::array<HKEY, 2> kRootsInOrder = {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER};

// Holds at most one handle and closes it on leaving scope or before taking another. Copying is
// barred because two owners would close the same handle.
class OpenedKey {
public:
    OpenedKey() = default;
    ~OpenedKey() { reset(); }
    OpenedKey(const OpenedKey&) = delete;
    OpenedKey& operator=(const OpenedKey&) = delete;

    [[nodiscard]] HKEY get() const { return m_key; }
    // The key held so far is closed first, since the callee overwrites the pointer it is given.
    HKEY* receive() {
        reset();
        return &m_key;
    }
    void reset() {
        if (m_key != nullptr)
            (void)closeKey(m_key);
        m_key = nullptr;
    }

private:
    HKEY m_key = nullptr;
};

std::string atLine(int line, const std::string& what) {
    return line > 0 ? "line " + std::to_string(line) + ": " + what : what;
}

RegImportResult failure(LONG status, int line, const std::string& what) {
    return {status, line, atLine(line, what + ": " + errorLine(static_cast<DWORD>(status)))};
}

// A missing key or value is already what a deletion asks for.
LONG deletion(LONG rc) {
    return rc == ERROR_FILE_NOT_FOUND ? LONG{ERROR_SUCCESS} : rc;
}

LONG applyEdit(const RegFileEdit& edit, OpenedKey& current) {
    switch (edit.kind) {
    case RegFileEdit::Kind::CreateKey:
        return createKey(edit.root, edit.keyPath.c_str(), KEY_ALL_ACCESS, current.receive(), nullptr);
    case RegFileEdit::Kind::DeleteKeyTree:
        // The current key may lie inside the tree, so its handle is closed before the deletion.
        // The parser refuses values after a deletion line until the next key line, so no value
        // edit meets the empty handle.
        current.reset();
        return deletion(deleteKeyTree(edit.root, edit.keyPath.c_str()));
    case RegFileEdit::Kind::SetValue:
        return setValue(current.get(), edit.valueName.c_str(), edit.type, edit.data.data(),
                        static_cast<DWORD>(edit.data.size()));
    case RegFileEdit::Kind::DeleteValue:
        return deletion(deleteValue(current.get(), edit.valueName.c_str()));
    }
    return ERROR_INVALID_PARAMETER;
}

RegImportResult apply(const std::vector<RegFileEdit>& edits) {
    std::array<std::optional<WriteBatch>, kRootsInOrder.size()> batches;
    for (size_t i = 0; i < kRootsInOrder.size(); ++i) {
        // A root without edits gets no batch. The first edit found also supplies the line for the
        // error message.
        const auto first =
            std::find_if(edits.begin(), edits.end(),
                         [root = kRootsInOrder[i]](const RegFileEdit& e) { return e.root == root; });
        if (first == edits.end())
            continue;
        if (batches[i].emplace(kRootsInOrder[i]).status() != ERROR_SUCCESS) {
            // A store refused names its file and the cause; the code alone names neither.
            if (const std::string refusal = storeRefusalText(); !refusal.empty())
                return {batches[i]->status(), first->line,
                        atLine(first->line, "cannot open the registry: " + refusal)};
            return failure(batches[i]->status(), first->line, "cannot open the registry");
        }
    }
    // Declared after the batches, so that on an early return the key closes before they are ended.
    OpenedKey current;
    for (const RegFileEdit& edit : edits)
        if (LONG rc = applyEdit(edit, current); rc != ERROR_SUCCESS)
            return failure(rc, edit.line, "cannot write the entry");
    current.reset();
    for (auto& batch : batches)
        if (batch)
            if (LONG rc = batch->commit(); rc != ERROR_SUCCESS)
                return failure(rc, 0, "cannot save the imported values");
    return {};
}

// 0, or the errno of the open or read that failed.
int readWholeFile(const std::string& path, std::string& bytes) {
    const UniqueFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd)
        return errno;
    char chunk[65536];
    while (true) {
        const ssize_t got = read(fd.get(), chunk, sizeof chunk);
        if (got == 0)
            return 0;
        // EINTR means that a signal broke off the read before data came, so the loop tries again.
        if (got < 0 && errno != EINTR)
            return errno;
        if (got > 0)
            bytes.append(chunk, static_cast<size_t>(got));
    }
}

} // namespace

RegImportResult importRegData(std::string_view bytes) {
    RegFileLines text;
    std::vector<RegFileEdit> edits;
    RegFileProblem problem;
    if (!decodeRegFile(bytes, text, problem) || !parseRegFile(text, edits, problem))
        return {ERROR_INVALID_DATA, problem.line, atLine(problem.line, problem.message)};
    return apply(edits);
}

RegImportResult importRegFile(const std::string& path) {
    std::string bytes;
    if (const int error = readWholeFile(path, bytes); error != 0)
        return {static_cast<LONG>(errorFromErrno(error)), 0, "cannot read " + path + ": " + errnoLine(error)};
    return importRegData(bytes);
}

} // namespace platform::registry
