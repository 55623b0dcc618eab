#pragma once
// Where the address look-up asks for the street address at one position.

#include "platform/localdb/DbStatus.h"

#include <optional>
#include <string>

class AddressProbe {
public:
    virtual ~AddressProbe() = default;
    // The address at the position, nothing when the spot has none.
    [[nodiscard]] virtual platform::localdb::DbStatus AddressAt(float latitude, float longitude,
                                                                std::optional<std::string>& address) = 0;
};
