#pragma once
// The address look-up over the journeys of a device: the journeys that lack
// an address at an end, both their ends looked up, then both stored.

#include "LODRUN/document/AddressProbe.h"
#include "LODRUN/document/JourneyRecords.h"
#include "platform/localdb/LocalDatabase.h"

#include <functional>
#include <string>
#include <vector>

// Percent of the step done, 0 to 100.
using ProgressSink = std::function<void(int percent)>;

inline constexpr std::size_t kMostAddressCharacters = 255;
inline constexpr const char* kNoAddressFound = "?";

// Every point of the device read, unfiltered; journeys with an empty start or end address.
[[nodiscard]] platform::localdb::DbStatus LoadIncompleteJourneys(const platform::localdb::LocalDatabase& db,
                                                                 const std::string& serial,
                                                                 std::vector<JourneyRecord>& journeys);
// Both ends of each journey, also one that had an address: "?" where none
// was found. Stops at the first failing probe.
[[nodiscard]] platform::localdb::DbStatus ResolveJourneyAddresses(std::vector<JourneyRecord>& journeys,
                                                                  AddressProbe& probe,
                                                                  const ProgressSink& progress);
// Each non-empty address cut to 255 characters, all in one transaction.
[[nodiscard]] platform::localdb::DbStatus WriteAddresses(const platform::localdb::LocalDatabase& db,
                                                         const std::vector<JourneyRecord>& journeys,
                                                         const ProgressSink& progress);
