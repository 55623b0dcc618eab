#pragma once
// The folders the suite keeps its files in.

#include <optional>
#include <string>

namespace platform {

// Full path of the running executable; nothing when the system gives none.
[[nodiscard]] std::optional<std::string> executablePath();
// Folder of the running executable: where the string tables and siblings live.
[[nodiscard]] std::string programFolder();
// The user's application-data folder ($XDG_DATA_HOME, else ~/.local/share)
// and configuration folder ($XDG_CONFIG_HOME, else ~/.config), each made
// private (0700, with its missing parents) where it is missing.
[[nodiscard]] std::string appDataFolder();
[[nodiscard]] std::string configFolder();
// Where the suite's folder under the application-data folder is or would be.
[[nodiscard]] std::string suiteDataFolderPath();
// That folder, made private (0700) when missing or when where it leads (links
// followed by the link rule) is the user's own with another mode; nothing,
// with the reason in whyNot (naming the owner and the mode, or the link,
// where they are the cause), when no such folder can be had.
[[nodiscard]] std::optional<std::string> suiteDataFolder(std::string* whyNot = nullptr);
// The user's private temporary folder (0700, owned by the user),
// made when missing; nothing when no safe folder can be had.
[[nodiscard]] std::optional<std::string> privateTempFolder();
// Where the user's private folder for named objects and window sockets is or
// would be: $XDG_RUNTIME_DIR/corvantis; where that is unset,
// /run/user/<uid>/corvantis when /run/user/<uid> is the user's own private
// folder; else /tmp/corvantis-<uid>. So every session of one user meets the
// same folder, whether its environment names it or not.
[[nodiscard]] std::string privateRuntimeFolderPath();
// That folder (0700, owned by the user), made when missing; nothing when no
// safe folder can be had.
[[nodiscard]] std::optional<std::string> privateRuntimeFolder();

// Makes a folder and its missing parents with the given mode; false, with
// errno set, when it cannot.
[[nodiscard]] bool makeFolders(const std::string& path, unsigned mode);
// Why the path does not lead, by the link rule, to a folder that exists,
// belongs to the user and grants nobody else anything, naming the link, or
// the owner and the mode, where they are the cause; nothing when it does.
[[nodiscard]] std::optional<std::string> whyNotPrivateFolder(const std::string& path);

} // namespace platform
