#pragma once
// The server's frames as the pass-through takes them from the socket, one
// receive at a time: single bytes until three equal code bytes (never 00 or
// FF) and the 16-bit length have come, then the rest of the frame in one
// receive. START COMMUNICATION's length bytes do not count its body: its
// data length is taken as 5.

#include "Zorelo/frames/RequestFrames.h"
#include "platform/WinTypes.h"

#include <array>
#include <span>

class FrameParser {
public:
    static constexpr DWORD kBufferSize = 4096;
    static constexpr DWORD kLargestDataLength = kBufferSize - kFrameHeaderSize - kFrameTrailerSize;

    enum class Event {
        None,          // more bytes of the header are to come
        Dropped,       // bytes that start no frame were let go
        FrameStarted,  // three equal code bytes
        HeaderTaken,   // the data length is known; the body comes next
        FrameComplete, // the whole frame is in Frame()
        TooLong,       // the length does not fit the buffer; the frame is refused
    };

    // How many bytes the next receive asks for, and where they go.
    [[nodiscard]] DWORD ToRead() const { return m_toRead; }
    [[nodiscard]] BYTE* ReceiveInto() { return m_buffer.data() + m_in; }
    // After a receive of exactly ToRead() bytes.
    Event Received();

    [[nodiscard]] std::span<const BYTE> Frame() const { return std::span(m_buffer).first(m_in); }
    [[nodiscard]] BYTE Code() const { return m_buffer[0]; }
    [[nodiscard]] DWORD DataLength() const { return m_dataLength; }
    [[nodiscard]] bool CodeSeen() const { return m_codeSeen; }

    // Puts another frame in place of the one received.
    void Replace(std::span<const BYTE> frame);
    // The frame is done with: hunt for the next one.
    void Reset();

private:
    Event Hunt();
    Event TakeHeader();

    std::array<BYTE, kBufferSize> m_buffer{};
    DWORD m_in = 0; // bytes of the current frame in the buffer
    DWORD m_toRead = 1;
    DWORD m_dataLength = 0;
    bool m_codeSeen = false;
    bool m_headerSeen = false;
};
