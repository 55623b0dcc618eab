/*
 * Recognises and builds the framed form of a settings block. The size is tested first, so front()
 * and back() are never called on an empty span.
 */
#include "records/SettingsBlock.h"

#include <algorithm>

bool IsSettingsAnswer(std::span<const BYTE> answer) {
    return answer.size() == kSettingsAnswerSize && answer.front() == kSettingsAnswerStart &&
           answer.back() == kSettingsAnswerEnd;
}

SettingsAnswer MakeSettingsAnswer(std::span<const BYTE, kSettingsMessageSize> message) {
    SettingsAnswer answer{};
    answer.front() = kSettingsAnswerStart;
    std::copy(message.begin(), message.end(), answer.begin() + kSettingsAnswerBlockOffset);
    answer.back() = kSettingsAnswerEnd;
    return answer;
}
