/*
 * Builds request bytes in layers: withChecksum() extends the payload, nrv2b() can pack that
 * result, and framed() wraps what it is given, so the length sent counts the checksum too.
 */
#include "tests/sim/TestFrames.h"

#include <stdexcept>
#include <ucl/ucl.h>

namespace sim_tests {

sim::Bytes framed(std::uint8_t code, const sim::Bytes& body) {
    sim::Bytes frame;
    frame.reserve(body.size() + 7);
    frame.assign(3, code);
    // Low byte first, 16 bits in all: a body of 300 bytes (0x012C) gives 2C 01, and bodies must
    // stay below 65536 bytes.
    frame.push_back(static_cast<std::uint8_t>(body.size()));
    frame.push_back(static_cast<std::uint8_t>(body.size() >> 8));
    frame.insert(frame.end(), body.begin(), body.end());
    frame.push_back(0xFF);
    frame.push_back(0xFF);
    return frame;
}

sim::Bytes withChecksum(const sim::Bytes& payload) {
    // The payload 01 02 sums to 2 + 1 + 2 = 5 and gains 05 00.
    unsigned sum = static_cast<unsigned>(payload.size());
    for (auto byte : payload)
        sum += byte;
    sim::Bytes checked = payload;
    checked.push_back(static_cast<std::uint8_t>(sum));
    checked.push_back(static_cast<std::uint8_t>(sum >> 8));
    return checked;
}

sim::Bytes nrv2b(const sim::Bytes& bytes) {
    if (ucl_init() != UCL_E_OK)
        throw std::runtime_error("ucl_init");
    // Data that does not pack can grow, so 1000 bytes get a block of 1383, cut afterwards to the
    // size the call reports.
    sim::Bytes block(bytes.size() + bytes.size() / 8 + 258);
    ucl_uint size = static_cast<ucl_uint>(block.size());
    if (ucl_nrv2b_99_compress(bytes.data(), static_cast<ucl_uint>(bytes.size()), block.data(), &size, nullptr,
                              10, nullptr, nullptr) != UCL_E_OK)
        throw std::runtime_error("ucl_nrv2b_99_compress");
    block.resize(size);
    return block;
}

} // namespace sim_tests
