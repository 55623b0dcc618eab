/*
 * Carries window posts between processes as Unix datagrams. A sender encodes the message and sends
 * it to the path derived from the window number. On the other side a receiver thread polls the
 * bound socket, checks the sender's user id, decodes the datagram and hands it to postToThread for
 * the owner. The socket is bound before that thread starts, and the destructor stops the thread
 * before the descriptors close.
 */
#include "platform/messages/WindowSocket.h"

#include "platform/fs/Folders.h"
#include "platform/messages/ThreadMessages.h"
#include "platform/messages/WindowHandles.h"
#include "platform/threads/StartThread.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <system_error>

namespace platform {
namespace {

std::optional<sockaddr_un> socketAddress(const std::string& path) {
    sockaddr_un address{};
    // The terminating zero must fit as well: where sun_path has 108 bytes, a path of 107 passes
    // and one of 108 is refused.
    if (path.size() >= sizeof(address.sun_path))
        return std::nullopt;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

UniqueFd datagramSocket() {
    return UniqueFd(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
}

// The user id the kernel attached to a received datagram; nothing when none came.
std::optional<uid_t> senderUid(msghdr& header) {
    for (cmsghdr* control = CMSG_FIRSTHDR(&header); control; control = CMSG_NXTHDR(&header, control)) {
        if (control->cmsg_level == SOL_SOCKET && control->cmsg_type == SCM_CREDENTIALS) {
            ucred credentials{};
            std::memcpy(&credentials, CMSG_DATA(control), sizeof(credentials));
            return credentials.uid;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> windowSocketPath(DWORD number) {
    const auto folder = privateRuntimeFolder();
    if (!folder)
        return std::nullopt;
    return *folder + "/wnd-" + std::to_string(number);
}

bool sendToWindowSocket(DWORD number, const WindowDatagram& datagram) {
    const auto path = windowSocketPath(number);
    const auto address = path ? socketAddress(*path) : std::nullopt;
    const UniqueFd socket = datagramSocket();
    if (!address || !socket)
        return false;
    const auto bytes = encodeWindowDatagram(datagram);
    const ssize_t sent = ::sendto(socket.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL,
                                  reinterpret_cast<const sockaddr*>(&*address), sizeof(*address));
    return sent == static_cast<ssize_t>(bytes.size());
}

std::unique_ptr<WindowSocket> WindowSocket::open(DWORD number, DWORD ownerThreadId, bool& nameTaken) {
    nameTaken = false;
    auto path = windowSocketPath(number);
    const auto address = path ? socketAddress(*path) : std::nullopt;
    UniqueFd socket = datagramSocket();
    UniqueFd wake(::eventfd(0, EFD_CLOEXEC));
    if (!address || !socket || !wake)
        return nullptr;
    // Have the kernel attach each sender's credentials, so other users' posts can be told apart.
    const int on = 1;
    // Set before bind: once the name exists datagrams can arrive, and those without the sender's
    // credentials would be dropped.
    if (::setsockopt(socket.get(), SOL_SOCKET, SO_PASSCRED, &on, sizeof(on)) != 0)
        return nullptr;
    if (::bind(socket.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) != 0) {
        // Only a taken name is worth another number, so it is told apart from the other failures.
        nameTaken = errno == EADDRINUSE;
        return nullptr;
    }
    std::unique_ptr<WindowSocket> window(
        new WindowSocket(number, ownerThreadId, std::move(*path), std::move(socket), std::move(wake)));
    try {
        // The thread gets a raw pointer; the object stays at its heap address and its destructor
        // joins the thread.
        window->m_receiver = startThread([raw = window.get()] { raw->receive(); });
    } catch (const std::system_error&) {
        // The destructor of window runs here, finds no thread to join and removes the name just
        // bound.
        return nullptr;
    }
    return window;
}

WindowSocket::WindowSocket(DWORD number, DWORD ownerThreadId, std::string path, UniqueFd socket,
                           UniqueFd wake)
    : m_number(number), m_ownerThreadId(ownerThreadId), m_path(std::move(path)), m_socket(std::move(socket)),
      m_wake(std::move(wake)) {}

// The wake comes before the join, or the receiver could sleep in poll for ever. Closing a bound
// socket leaves its name behind, hence the unlink.
WindowSocket::~WindowSocket() {
    ::eventfd_write(m_wake.get(), 1);
    if (m_receiver.joinable())
        m_receiver.join();
    ::unlink(m_path.c_str());
}

void WindowSocket::receive() const {
    std::array<pollfd, 2> watched{{{m_socket.get(), POLLIN, 0}, {m_wake.get(), POLLIN, 0}}};
    for (;;) {
        if (::poll(watched.data(), watched.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // Looked at first, so waiting datagrams cannot delay the stop. The counter is never read
        // back, so a wake written before poll begins still ends the loop.
        if (watched[1].revents != 0)
            return;
        if (watched[0].revents & POLLIN)
            receiveOne();
    }
}

void WindowSocket::receiveOne() const {
    // One byte more than a message, so that a longer datagram shows as such.
    std::array<BYTE, kWindowDatagramSize + 1> buffer{};
    alignas(cmsghdr) std::array<char, CMSG_SPACE(sizeof(ucred))> control{};
    iovec part{buffer.data(), buffer.size()};
    msghdr header{};
    header.msg_iov = &part;
    header.msg_iovlen = 1;
    header.msg_control = control.data();
    header.msg_controllen = control.size();
    // Should the datagram be gone after poll reported it, the call returns at once and the thread
    // can still see the wake.
    const ssize_t received = ::recvmsg(m_socket.get(), &header, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
    // An empty optional equals no user id, so a datagram without credentials is dropped here.
    if (received < 0 || senderUid(header) != ::getuid())
        return;
    // A 30-byte datagram was cut to 25 by the buffer and a 10-byte one gives 10; only 24 decodes.
    const auto datagram = decodeWindowDatagram(std::span(buffer.data(), static_cast<std::size_t>(received)));
    if (!datagram)
        return;
    // The owner may have ended; its post is then lost, as it would be in-process.
    static_cast<void>(postToThread(m_ownerThreadId, Message{windowHandle(m_number), datagram->message,
                                                            datagram->wParam, datagram->lParam, nullptr}));
}

} // namespace platform
