#pragma once
// The journeys of the document, or the points of one journey, written as
// tab-separated text files with a title line, in the chosen columns.

#include "LODRUN/document/ExportFile.h"
#include "LODRUN/document/JourneyRecords.h"
#include "LODRUN/document/JourneySettings.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

using TranslationOf = std::function<std::string(DWORD id)>;

struct ExportFormat {
    const JourneySettings& settings; // units and decimal separator
    std::string dateTimeFormat;
    TranslationOf translation;
};

struct ExportResult {
    enum class Outcome { Written, FileError, OtherFailure };
    Outcome outcome = Outcome::Written;
    FileErrorCause cause = FileErrorCause::Generic;

    [[nodiscard]] bool ok() const { return outcome == Outcome::Written; }
};

// Flags in the order of the settings value JCE; the type column always comes first.
[[nodiscard]] ExportResult WriteJourneysFile(const std::string& path,
                                             const std::vector<JourneyRecord>& journeys,
                                             const std::array<DWORD, kJourneyColumnCount>& flags,
                                             const ExportFormat& format);
// Flags in the order of the settings value PCE.
[[nodiscard]] ExportResult WritePointsFile(const std::string& path, const std::vector<PointRecord>& points,
                                           const std::array<DWORD, kPointColumnCount>& flags,
                                           const ExportFormat& format);

// What the user is told of a failed export.
[[nodiscard]] std::string ExportFailureMessage(const ExportResult& result, const std::string& path,
                                               const TranslationOf& translation);

// Every stored line break, CR LF or a bare LF, as one CR LF.
[[nodiscard]] std::string WithFileLineBreaks(const std::string& text);
