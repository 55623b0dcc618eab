#pragma once
// What the journey document asks of the running program: its database, its
// settings, the device shown and its texts.

#include "LODRUN/document/JourneyDatabase.h"
#include "LODRUN/document/JourneySettings.h"

#include <string>

class JourneyContext {
public:
    virtual ~JourneyContext() = default;

    [[nodiscard]] virtual JourneyDatabase& Database() = 0;
    [[nodiscard]] virtual JourneySettings& Settings() = 0;
    // The serial text of the device whose journeys are shown.
    [[nodiscard]] virtual const std::string& Serial() const = 0;
    [[nodiscard]] virtual std::string Translation(DWORD id) const = 0;
    // Tells the user that a step on the database failed.
    virtual void ReportDatabaseError(const platform::localdb::DbStatus& status) = 0;
};
