#pragma once
// The owner's registration record: 720 bytes per unit, filled by the
// registration wizard and uploaded to the server. The same layout keeps the
// owner-details copy of the device link.

#include "Zorelo/registration/RecordFields.h"
#include "platform/WinTypes.h"

#include <array>
#include <cstddef>

inline constexpr std::size_t kRegistrationRecordSize = 720;
using RegistrationRecord = std::array<BYTE, kRegistrationRecordSize>;

namespace record_fields {
inline constexpr RecordField SerialText{"SerialText", 0, 12};
inline constexpr RecordField PurchaseDate{"PurchaseDate", 12, 4}; // seconds since 1970, UTC
inline constexpr RecordField RegisteredBefore{"RegisteredBefore", 16,
                                              4}; // 0: an update; 1: first registration
inline constexpr RecordField FirstName{"FirstName", 20, 50};
inline constexpr RecordField Surname{"Surname", 70, 50};
inline constexpr RecordField TitleIndex{"TitleIndex", 120, 1};
inline constexpr RecordField TitleText{"TitleText", 121, 12};
inline constexpr RecordField Address1{"Address1", 133, 64};
inline constexpr RecordField Address2{"Address2", 197, 64};
inline constexpr RecordField Town{"Town", 261, 32};
inline constexpr RecordField County{"County", 293, 32};
inline constexpr RecordField Postcode{"Postcode", 325, 10};
inline constexpr RecordField CountryIndex{"CountryIndex", 335, 1}; // 0xFF: none chosen
inline constexpr RecordField DayPhone{"DayPhone", 336, 32};
inline constexpr RecordField EvePhone{"EvePhone", 368, 32};
inline constexpr RecordField MobPhone{"MobPhone", 400, 32};
inline constexpr RecordField Fax{"Fax", 432, 32};
inline constexpr RecordField Email{"Email", 464, 64};
inline constexpr RecordField VehicleAnswers{"VehicleAnswers", 528, 14};
inline constexpr RecordField ReservedAfterVehicle{"", 542, 54};
inline constexpr RecordField PurchaseAnswers{"PurchaseAnswers", 596, 116};
inline constexpr RecordField ReservedAfterPurchase{"", 712, 4};
inline constexpr RecordField KeepInformed{"KeepInformed", 716, 4};
} // namespace record_fields

// Every field in stored order; together they cover the record exactly.
inline constexpr std::array<RecordField, 23> kRegistrationLayout{
    record_fields::SerialText,
    record_fields::PurchaseDate,
    record_fields::RegisteredBefore,
    record_fields::FirstName,
    record_fields::Surname,
    record_fields::TitleIndex,
    record_fields::TitleText,
    record_fields::Address1,
    record_fields::Address2,
    record_fields::Town,
    record_fields::County,
    record_fields::Postcode,
    record_fields::CountryIndex,
    record_fields::DayPhone,
    record_fields::EvePhone,
    record_fields::MobPhone,
    record_fields::Fax,
    record_fields::Email,
    record_fields::VehicleAnswers,
    record_fields::ReservedAfterVehicle,
    record_fields::PurchaseAnswers,
    record_fields::ReservedAfterPurchase,
    record_fields::KeepInformed,
};

[[nodiscard]] consteval bool TilesExactly(const auto& layout, std::size_t size) {
    std::size_t next = 0;
    for (const RecordField& field : layout) {
        if (field.offset != next)
            return false;
        next = field.end();
    }
    return next == size;
}
static_assert(TilesExactly(kRegistrationLayout, kRegistrationRecordSize));

// The vehicle page's answers inside VehicleAnswers, one selection a byte.
namespace vehicle_fields {
inline constexpr RecordField Occupation{"Occupation", 528, 1};
inline constexpr RecordField AgeGroup{"AgeGroup", 529, 1};
inline constexpr RecordField MaritalStatus{"MaritalStatus", 530, 1};
inline constexpr RecordField PrimaryVehicle{"PrimaryVehicle", 531, 1};
inline constexpr RecordField SecondaryVehicle{"SecondaryVehicle", 532, 1};
inline constexpr RecordField AnnualMileage{"AnnualMileage", 533, 1};
inline constexpr RecordField DrivesForJob{"DrivesForJob", 536, 4};
inline constexpr RecordField DaysPerWeek{"DaysPerWeek", 540, 1};
inline constexpr RecordField HoursPerDay{"HoursPerDay", 541, 1};
} // namespace vehicle_fields

// The record's name in the registry: its serial text up to the first zero.
[[nodiscard]] std::string RecordValueName(const RegistrationRecord& record);
