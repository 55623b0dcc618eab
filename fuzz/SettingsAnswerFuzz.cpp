// The settings answer decoded into the record, and the record encoded back.

#include "fuzz/support/FuzzProgram.h"
#include "records/SettingsCodec.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <stdexcept>

namespace {

// A server database that knows some codes, none, or fails.
class FuzzedCountries final : public CountryIdSource {
public:
    explicit FuzzedCountries(BYTE behaviour) : m_behaviour(behaviour) {}
    std::optional<LONG> CountryIdOfCode(DWORD countryCode) override {
        if (m_behaviour == 1)
            return std::nullopt;
        if (m_behaviour == 2)
            throw std::runtime_error("no database");
        return static_cast<LONG>(countryCode * 7);
    }

private:
    BYTE m_behaviour;
};

// Most inputs become a well-formed answer around the block, so that the
// decoder's fields are reached; the rest go as they came.
std::vector<BYTE> AnswerOf(bool asCame, const std::vector<BYTE>& bytes) {
    if (asCame)
        return bytes;
    std::vector<BYTE> answer(kSettingsAnswerSize, 0);
    answer.front() = kSettingsAnswerStart;
    std::copy_n(bytes.begin(), std::min(bytes.size(), kSettingsMessageSize + 2), answer.begin() + 1);
    answer.back() = kSettingsAnswerEnd;
    return answer;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::FuzzProgram::instance().beginInput();
    FuzzedDataProvider input(data, size);
    const bool asCame = input.ConsumeIntegralInRange<int>(0, 7) == 0;
    const BYTE database = input.ConsumeIntegralInRange<BYTE>(0, 3);
    const LONG protocolTimeout = input.ConsumeIntegral<LONG>();
    const std::vector<BYTE> answer = AnswerOf(asCame, input.ConsumeRemainingBytes<BYTE>());

    FuzzedCountries countries(database);
    TorvaIISettings settings;
    if (!ConvertMessageToSettings(answer, settings, database == 3 ? nullptr : &countries))
        return 0;
    // A decoded record keeps the device's block whole, so that writing it back loses nothing.
    if (!settings.RawMessageValid || !std::equal(settings.RawMessage.begin(), settings.RawMessage.end(),
                                                 answer.begin() + kSettingsAnswerBlockOffset))
        __builtin_trap();
    SettingsMessage message{};
    if (!ConvertSettingsToMessage(settings, message, protocolTimeout))
        __builtin_trap();
    return 0;
}
