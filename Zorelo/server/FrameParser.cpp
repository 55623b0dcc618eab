/*
 * Finds frames in a byte stream and tells the caller how much to receive next: one byte at a time
 * up to the end of the header, then the whole rest. Received must follow each full receive, and
 * Reset each finished frame.
 */
#include "Zorelo/server/FrameParser.h"

#include "Zorelo/frames/RequestCodes.h"
#include "platform/LittleEndian.h"

#include <algorithm>

namespace {

constexpr BYTE kFill = 0x00;
constexpr DWORD kStartCommunicationDataLength = 5;

} // namespace

FrameParser::Event FrameParser::Received() {
    m_in += m_toRead;
    if (!m_codeSeen)
        return Hunt();
    if (!m_headerSeen)
        return m_in == kFrameHeaderSize ? TakeHeader() : Event::None;
    return Event::FrameComplete;
}

FrameParser::Event FrameParser::Hunt() {
    const BYTE last = m_buffer[m_in - 1];
    // The bytes 12 12 34 are dropped together, the 34 included, and the hunt restarts with the
    // next byte.
    const bool startsNothing = m_in == 1 ? (last == kFill || last == ANSWER_END) : last != m_buffer[m_in - 2];
    if (startsNothing) {
        m_in = 0;
        return Event::Dropped;
    }
    if (m_in < 3)
        return Event::None;
    m_codeSeen = true;
    return Event::FrameStarted;
}

FrameParser::Event FrameParser::TakeHeader() {
    m_headerSeen = true;
    m_dataLength = Code() == REQ_START_COMMUNICATION ? kStartCommunicationDataLength
                                                     : ReadLe16(m_buffer, kFrameLengthOffset);
    // At the largest length, header, data and trailer fill the buffer exactly.
    if (m_dataLength > kLargestDataLength)
        return Event::TooLong;
    m_toRead = m_dataLength + kFrameTrailerSize;
    return Event::HeaderTaken;
}

void FrameParser::Replace(std::span<const BYTE> frame) {
    m_in = static_cast<DWORD>(std::min<std::size_t>(frame.size(), m_buffer.size()));
    std::copy_n(frame.begin(), m_in, m_buffer.begin());
}

void FrameParser::Reset() {
    m_in = 0;
    m_toRead = 1;
    m_dataLength = 0;
    m_codeSeen = false;
    m_headerSeen = false;
}
