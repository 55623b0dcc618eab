#pragma once
// The socket through which the user's other programs post to one window of
// this program: "wnd-<handle in decimal>" in the user's private folder.

#include "platform/WinTypes.h"
#include "platform/fs/UniqueFd.h"
#include "platform/messages/WindowDatagram.h"

#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace platform {

// Where the window with the number takes other programs' posts; nothing
// when the user has no private folder.
[[nodiscard]] std::optional<std::string> windowSocketPath(DWORD number);

// Sends one message to a window's socket; false when nobody took it.
[[nodiscard]] bool sendToWindowSocket(DWORD number, const WindowDatagram& datagram);

// Receives the posts to one window on a thread of its own and queues them
// for the window's owner thread. Datagrams from other users, and any of
// another size than one message, are dropped.
class WindowSocket {
public:
    // Null when the name is in use (nameTaken is then set) or when no socket
    // can be had.
    [[nodiscard]] static std::unique_ptr<WindowSocket> open(DWORD number, DWORD ownerThreadId,
                                                            bool& nameTaken);
    // Stops receiving and removes the name.
    ~WindowSocket();
    WindowSocket(const WindowSocket&) = delete;
    WindowSocket& operator=(const WindowSocket&) = delete;

private:
    WindowSocket(DWORD number, DWORD ownerThreadId, std::string path, UniqueFd socket, UniqueFd wake);
    void receive() const;
    void receiveOne() const;

    DWORD m_number;
    DWORD m_ownerThreadId;
    std::string m_path;
    UniqueFd m_socket;
    UniqueFd m_wake; // written once to stop the receiver
    std::thread m_receiver;
};

} // namespace platform
