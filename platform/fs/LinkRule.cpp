/*
 * Walks a path one component at a time, building a link-free path and letting a link through only
 * when the user or root must have made it and owns what it leads to. resolve() and follow() call
 * each other: resolve() hands over each link it meets, and follow() reads it, resolves its text
 * from the folder holding it and returns the path to go on from. One Walk passes by reference
 * through that recursion, so the link count covers the whole path. Inside the walk the root is the
 * empty string, which makes joinPath give "/name" and not "//name".
 */
#include "platform/fs/LinkRule.h"

#include "platform/errors/Win32Errors.h"
#include "platform/fs/OwnerText.h"
#include "platform/fs/PathPolicy.h"
#include "platform/text/StringFormat.h"

#include <cerrno>
#include <climits>
#include <deque>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

// As many links as the kernel follows on one path.
constexpr int kMostLinks = 40;

// Shared by all levels of one resolution; a copy per level would let links that lead to each other
// recurse without end.
struct Walk {
    int linksLeft = kMostLinks;
};

// The text must not be empty, because ok() reads an empty refusal as success.
ResolvedPath refused(int error, std::string why) {
    return {{}, std::move(why), error};
}

bool trusted(uid_t uid) {
    return uid == getuid() || uid == 0;
}

// Empty pieces are dropped: "/a//b/" gives "a" and "b", while "/" and "" give nothing.
std::deque<std::string> componentsOf(const std::string& path) {
    std::deque<std::string> names;
    std::string::size_type from = 0;
    while (from <= path.size()) {
        const auto slash = path.find(kPathSeparator, from);
        const auto end = slash == std::string::npos ? path.size() : slash;
        if (end > from)
            names.emplace_back(path.substr(from, end - from));
        from = end + 1;
    }
    return names;
}

// The folder above a path that holds no link; "" stands for the root.
std::string parentOf(const std::string& real) {
    // "/a/b" gives "/a" and "/a" gives ""; the root itself has no slash and stays "", so ".."
    // cannot climb above it.
    const auto slash = real.rfind(kPathSeparator);
    return slash == std::string::npos ? std::string() : real.substr(0, slash);
}

// Turns the walk's empty root back into "/" for system calls, messages and the final result.
std::string shown(const std::string& real) {
    return real.empty() ? std::string(1, kPathSeparator) : real;
}

std::string modeText(const struct stat& info) {
    return formatString("%04o", static_cast<unsigned>(info.st_mode & 07777));
}

// Why a link found in the folder may have been made by someone other than
// the user or root; nothing when it may not.
std::optional<std::string> whyPlantable(const std::string& holder, const struct stat& link) {
    struct stat folder {};
    if (stat(shown(holder).c_str(), &folder) != 0) {
        const int error = errno;
        return formatString("its folder %s cannot be read: %s", shown(holder).c_str(),
                            errnoLine(error).c_str());
    }
    // Example: /tmp owned by root with mode 1777 is writable by others, so a link there passes
    // only through the sticky bit and only if the user or root owns it.
    const bool othersWrite = (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    // A sticky folder lets nobody else take away or replace a link of another's.
    const bool keptByOwner = (folder.st_mode & S_ISVTX) != 0 && trusted(link.st_uid);
    // The folder's owner counts even when the mode shuts others out, since an owner can change the
    // mode and replace what the folder holds.
    if (trusted(folder.st_uid) && (!othersWrite || keptByOwner))
        return std::nullopt;
    return formatString("it lies in %s, which belongs to %s and has mode %s, and the link belongs to %s, so "
                        "another user could have made it",
                        shown(holder).c_str(), userName(folder.st_uid).c_str(), modeText(folder).c_str(),
                        userName(link.st_uid).c_str());
}

ResolvedPath resolve(const std::string& path, const std::string& from, Walk& walk);

// Where the link at `at` in the folder `holder` leads, by the rule.
ResolvedPath follow(const std::string& holder, const std::string& at, const struct stat& link, Walk& walk) {
    // Some file systems, such as /proc, report a size of 0 for a link, hence PATH_MAX. The extra
    // byte lets a complete text be told from a cut one.
    std::vector<char> target(static_cast<std::size_t>(link.st_size > 0 ? link.st_size : PATH_MAX) + 1);
    const ssize_t length = readlink(at.c_str(), target.data(), target.size());
    // A full buffer may hold a cut text, as when the link grew after the lstat, and following that
    // could lead somewhere else.
    if (length < 0 || static_cast<std::size_t>(length) >= target.size()) {
        const int error = length < 0 ? errno : ENAMETOOLONG;
        return refused(error,
                       formatString("the link %s cannot be read: %s", at.c_str(), errnoLine(error).c_str()));
    }
    const std::string to(target.data(), static_cast<std::size_t>(length));
    // The fortieth link brings the count to 0 and still passes; the forty-first makes it -1 and is
    // refused.
    if (--walk.linksLeft < 0)
        return refused(ELOOP, formatString("the link %s leads through too many links", at.c_str()));
    // Resolved before the link itself is judged, so that the refusal can say where it leads. A
    // relative target starts from the folder holding the link.
    ResolvedPath led = resolve(to, holder, walk);
    if (!led.ok())
        return led;
    struct stat reached {};
    const int unreached = lstat(led.path.c_str(), &reached) == 0 ? 0 : errno;
    const std::string whatItIs = unreached == 0        ? "belongs to " + userName(reached.st_uid)
                                 : unreached == ENOENT ? std::string("does not exist")
                                                       : "cannot be read: " + errnoLine(unreached);
    // Tested before the missing target, so a link that another user could have made gives EACCES
    // whether or not its target exists.
    if (const auto planted = whyPlantable(holder, link))
        return refused(EACCES,
                       formatString("the link %s leads to %s, which %s, but %s; it is not followed",
                                    at.c_str(), led.path.c_str(), whatItIs.c_str(), planted->c_str()));
    // A link to something missing is refused, unlike a plain missing name, which resolve() keeps
    // for the caller to make.
    if (unreached != 0)
        return refused(unreached, formatString("the link %s leads to %s, which %s", at.c_str(),
                                               led.path.c_str(), whatItIs.c_str()));
    if (!trusted(reached.st_uid))
        return refused(EACCES,
                       formatString("the link %s leads to %s, which belongs to %s, not to you; it is not "
                                    "followed",
                                    at.c_str(), led.path.c_str(), userName(reached.st_uid).c_str()));
    return led;
}

// The path, relative ones from the folder `from` (a path without links).
ResolvedPath resolve(const std::string& path, const std::string& from, Walk& walk) {
    // A full path, including a link's full target, starts again from the root.
    std::string real = isFullPath(path) ? std::string() : from;
    std::deque<std::string> rest = componentsOf(path);
    while (!rest.empty()) {
        const std::string name = std::move(rest.front());
        rest.pop_front();
        if (name == ".")
            continue;
        if (name == "..") {
            // Cutting the text is enough here because real holds no links, so its textual parent
            // is its actual parent.
            real = parentOf(real);
            continue;
        }
        const std::string at = joinPath(real, name);
        struct stat info {};
        // lstat and not stat, so that a link is seen as itself.
        if (lstat(at.c_str(), &info) != 0) {
            const int error = errno;
            if (error != ENOENT)
                return refused(error,
                               formatString("%s cannot be read: %s", at.c_str(), errnoLine(error).c_str()));
            // What is missing is what the caller is about to make.
            real = at;
            for (const std::string& missing : rest)
                if (missing != ".")
                    real = joinPath(real, missing);
            return {real, {}, 0};
        }
        // Whoever owns a plain folder or file on the way, it is passed; ownership is tested only
        // where a link is involved.
        if (!S_ISLNK(info.st_mode)) {
            real = at;
            continue;
        }
        ResolvedPath led = follow(real, at, info, walk);
        if (!led.ok())
            return led;
        // follow() can return "/", which goes back to the empty form before the next name is
        // joined.
        real = led.path == std::string(1, kPathSeparator) ? std::string() : led.path;
    }
    return {shown(real), {}, 0};
}

} // namespace

// A relative path starts from the current folder, and an empty one, having no components, resolves
// to that folder.
ResolvedPath resolveByLinkRule(const std::string& path) {
    std::string from;
    if (!isFullPath(path)) {
        std::vector<char> cwd(PATH_MAX);
        if (!getcwd(cwd.data(), cwd.size())) {
            const int error = errno;
            return refused(error, "the current folder cannot be named: " + errnoLine(error));
        }
        from = cwd.data();
        if (from == std::string(1, kPathSeparator))
            from.clear();
    }
    Walk walk;
    return resolve(path, from, walk);
}

} // namespace platform
