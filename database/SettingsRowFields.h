/*
 * Describes each settings field once as a compile-time row, so that code walking the rows needs no
 * field names of its own. A builder such as plain or dialText pairs a procedure member with a
 * record member and sets the binding kind, the lengths and the conversion; readOnly, writtenOnly
 * or key may then wrap the result to change how it travels. The rows are grouped into runs, and
 * the order inside a run becomes the order of the call's parameters. The member pair sits in a
 * variant, and visiting it gives back the exact types that select a conversion.
 */
#pragma once
// Each field of a unit's settings row in the server database: its parameter,
// the procedure member that binds it and the record member it fills, how the
// two convert and whether the unit's value wins a merge. The one table that
// the read's and the write's parameter lists, the read, the write and the
// merge walk (SettingsRowExchange.cpp).

#include "database/FieldTable.h"
#include "database/SettingsProcedureMembers.h"
#include "records/SettingsRecord.h"

#include <array>
#include <ctime>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

// The member types pick the conversion, so the kind is tested only where two kinds share the same
// types: a text column is trimmed on reading for DialText, and a text is shortened on writing for
// OwnerText. The other kinds name what their builder's types already lead to.
enum class RowFieldKind {
    Plain,        // the same value; numbers cast between their types
    Decimal,      // a number the database holds as its decimal text
    Character,    // one character the database holds as a text
    DialText,     // trailing blanks trimmed when read, then cut to the record's length
    OwnerText,    // written without the last character its parameter holds
    Centimetres,  // metres in the record, whole centimetres rounded in the database
    SoundAddress, // the whole table both ways; a merge takes the unit's first bytes
};

// Which way a field travels.
enum class RowFieldUse {
    // The use decides two separate things. Only ReadOnly rows drop out of a parameter list, and
    // only in the write, so a WrittenOnly row is still bound as an output of the read and then not
    // copied to the record. Key and ReadOnly rows are skipped when the record is copied to the
    // write's inputs.
    Exchanged,   // read into the record and written from it
    Key,         // an input of both calls, the caller's serial number; read back into the record
    ReadOnly,    // an output of the read only
    WrittenOnly, // written from the record; a later step of the read fills the record
};

// Tested in TakeUnitSettings, which copies the UnitWins fields. DatabaseKeeps means that this copy
// leaves the field alone, not that the merge as a whole does: the top speed and the mileage totals
// carry it too.
enum class Merge {
    DatabaseKeeps,
    UnitWins, // when the user changed the unit's settings
};

// A procedure member and the record member it exchanges with.
template <class Columns, class Column, class Value> struct MemberPair {
    // Both are pointers to members, not addresses, so one constant row serves any row object and
    // any record. Code that walks the table tests for the name record to tell a pair from an
    // UnrecordedColumn, so renaming it here alone would silently turn the copies off.
    Column Columns::*column;
    Value TorvaIISettings::*record;
};
// A read-only output with no record member: the read keeps it for its next steps.
template <class Columns> struct UnrecordedColumn { int Columns::*column; };

using SoundAddressTable = std::array<BYTE, kSoundAddressSize>;

// The member pairs a kind can convert; LONG is int.
template <class C>
using SettingsMembers =
    std::variant<MemberPair<C, int, LONG>, MemberPair<C, int, DWORD>, MemberPair<C, int, BYTE>,
                 MemberPair<C, BYTE, BYTE>, MemberPair<C, float, float>, MemberPair<C, int, float>,
                 MemberPair<C, std::time_t, std::time_t>, MemberPair<C, std::string, char>,
                 MemberPair<C, platform::odbc::CharBuffer, char>, MemberPair<C, std::string, std::string>,
                 MemberPair<C, std::string, DWORD>, MemberPair<C, std::vector<BYTE>, std::vector<BYTE>>,
                 MemberPair<C, std::vector<BYTE>, SoundAddressTable>, UnrecordedColumn<C>>;

// Columns is the members class that holds the row's procedure member.
template <class Columns> struct SettingsRowField {
    constexpr SettingsRowField(const char* name, platform::odbc::FieldKind exchange, int fetchedLength,
                               int writtenLength, platform::odbc::TextType fetchedType, RowFieldKind kind,
                               RowFieldUse use, Merge merge, std::size_t recordLength,
                               SettingsMembers<Columns> members)
        : name(name), exchange(exchange), fetchedLength(fetchedLength), writtenLength(writtenLength),
          fetchedType(fetchedType), kind(kind), use(use), merge(merge), recordLength(recordLength),
          members(members) {}
    // A row on a member that Columns inherits is a row of Columns.
    template <class Base>
    requires(std::is_base_of_v<Base, Columns> &&
             !std::is_same_v<Base, Columns>) constexpr SettingsRowField(const SettingsRowField<Base>& row)
        : SettingsRowField(
              row.name, row.exchange, row.fetchedLength, row.writtenLength, row.fetchedType, row.kind,
              row.use, row.merge, row.recordLength,
              std::visit([](auto pair) -> SettingsMembers<Columns> { return Widened(pair); }, row.members)) {}

    const char* name;
    platform::odbc::FieldKind exchange;
    int fetchedLength;                    // texts and byte strings, in the calls that fetch the row
    // Also sets the cut of an owner text: WriteValue keeps writtenLength - 1 characters. It must
    // be at least 1 in an OwnerText row, since -1 would turn into a huge count and nothing would
    // be cut.
    int writtenLength;                    // the same in the write
    platform::odbc::TextType fetchedType; // the write declares every text Varchar
    RowFieldKind kind;
    RowFieldUse use;
    Merge merge;
    std::size_t recordLength; // DialText into a text only
    SettingsMembers<Columns> members;

private:
    // Naming an inherited member through a derived class still gives a pointer to a member of the
    // base, so a builder can yield a row of the base class inside a run of the derived one. C++
    // converts such a pointer from base to derived implicitly, which is why rebuilding the pair is
    // enough.
    template <class Base, class Column, class Value>
    static constexpr MemberPair<Columns, Column, Value> Widened(MemberPair<Base, Column, Value> pair) {
        return {pair.column, pair.record};
    }
    template <class Base> static constexpr UnrecordedColumn<Columns> Widened(UnrecordedColumn<Base> pair) {
        return {pair.column};
    }
};

// The record's lengths of the dial texts, in characters.
inline constexpr std::size_t kDialupNumberLength = 32;
inline constexpr std::size_t kInternationalDialCodeLength = 6;
// One less than the written length of 6, so a six-character code in the database is read into the
// record as its first five characters.
inline constexpr std::size_t kHomeCountryDialCodeLength = 5;

namespace settings_row {

using platform::odbc::CharBuffer;
using platform::odbc::FieldKind;
using platform::odbc::TextType;
using G = SettingsGeneralMembers;
using M = SettingsRowMembers;
using T = TorvaIISettings;

inline constexpr FieldKind Int = FieldKind::Int;
inline constexpr FieldKind Long = FieldKind::Long;
inline constexpr FieldKind Byte = FieldKind::Byte;
inline constexpr FieldKind Single = FieldKind::Single;
inline constexpr FieldKind Date = FieldKind::Date;
inline constexpr Merge UnitWins = Merge::UnitWins;

// The common step of the builders. Each row starts as Exchanged, and only the wrappers below
// change that. A record length of 0 stands for a row that does not use one; in a dial text read
// into a text it would cut the value to nothing.
template <class C>
constexpr SettingsRowField<C> Row(const char* name, FieldKind exchange, int fetchedLength, int writtenLength,
                                  RowFieldKind kind, Merge merge, SettingsMembers<C> members,
                                  std::size_t recordLength = 0, TextType fetchedType = TextType::Varchar) {
    const RowFieldUse use = RowFieldUse::Exchanged;
    return {name, exchange, fetchedLength, writtenLength, fetchedType,
            kind, use,      merge,         recordLength,  members};
}

// A row that travels one way only, or is the key.
template <class C> constexpr SettingsRowField<C> readOnly(SettingsRowField<C> row) {
    // The row is taken by value, so the wrapper changes a copy and leaves lengths, kind and merge
    // as the builder set them. All three wrappers set the same field, so if two were nested the
    // outer one would win.
    row.use = RowFieldUse::ReadOnly;
    return row;
}
template <class C> constexpr SettingsRowField<C> writtenOnly(SettingsRowField<C> row) {
    row.use = RowFieldUse::WrittenOnly;
    return row;
}
template <class C> constexpr SettingsRowField<C> key(SettingsRowField<C> row) {
    row.use = RowFieldUse::Key;
    return row;
}

// The builders pair each kind with the only members it can convert.
template <class Column, class Value>
concept PlainPair = std::is_same_v<Column, Value> ||(std::is_integral_v<Column>&& std::is_integral_v<Value>);

// Takes equal types or two integer types. A float field on an int column does not match, which
// sends such a field to centimetres, where the scale of 100 is applied. The merge default leaves
// the database's value in place, so a field the unit should win has to say UnitWins.
template <class C, class Column, class Value>
requires PlainPair<Column, Value>
constexpr SettingsRowField<C> plain(FieldKind exchange, const char* name, Column C::*column, Value T::*record,
                                    Merge merge = Merge::DatabaseKeeps) {
    return Row<C>(name, exchange, 0, 0, RowFieldKind::Plain, merge,
                  MemberPair<C, Column, Value>{column, record});
}
// Read only.
template <class C> constexpr SettingsRowField<C> unrecorded(const char* name, int C::*column) {
    // There is no record member to write from, so the row is made read-only here and the table
    // need not wrap it.
    return readOnly(
        Row<C>(name, Long, 0, 0, RowFieldKind::Plain, Merge::DatabaseKeeps, UnrecordedColumn<C>{column}));
}
// The two lengths are separate because the calls differ: the serial number has 51 when fetched and
// 50 when written. The record gets the number through DecimalOf, so "00123" is read as 123. No
// conversion leads back to text, so a decimal row has to be wrapped as key or readOnly; otherwise
// the write would bind a column that SettingsRowFromRecord does not fill.
template <class C>
constexpr SettingsRowField<C> decimal(const char* name, int fetchedLength, int writtenLength,
                                      std::string C::*column, DWORD T::*record) {
    return Row<C>(name, FieldKind::Text, fetchedLength, writtenLength, RowFieldKind::Decimal,
                  Merge::DatabaseKeeps, MemberPair<C, std::string, DWORD>{column, record});
}
// The length belongs to the parameter and is not what the record keeps: with 255, the read still
// takes just the first character, and a zero character is written as an empty text.
template <class C>
constexpr SettingsRowField<C> character(const char* name, int length, std::string C::*column, char T::*record,
                                        Merge merge) {
    return Row<C>(name, FieldKind::Text, length, length, RowFieldKind::Character, merge,
                  MemberPair<C, std::string, char>{column, record});
}
// Exchanged through a two-character buffer, declared Char when fetched.
template <class C>
constexpr SettingsRowField<C> character(const char* name, CharBuffer C::*column, char T::*record,
                                        Merge merge) {
    return Row<C>(name, FieldKind::CharBuffer, 2, 2, RowFieldKind::Character, merge,
                  MemberPair<C, CharBuffer, char>{column, record}, 0, TextType::Char);
}
// The order of trimming and cutting means that trailing blanks do not use up recordLength: "0044
// " with a limit of 6 becomes "0044". No merge argument is offered, so dial texts stay the
// database's in a merge.
template <class C>
constexpr SettingsRowField<C> dialText(const char* name, int fetchedLength, int writtenLength,
                                       std::string C::*column, std::string T::*record,
                                       std::size_t recordLength) {
    return Row<C>(name, FieldKind::Text, fetchedLength, writtenLength, RowFieldKind::DialText,
                  Merge::DatabaseKeeps, MemberPair<C, std::string, std::string>{column, record},
                  recordLength);
}
// One character.
template <class C>
constexpr SettingsRowField<C> dialText(const char* name, int fetchedLength, int writtenLength,
                                       std::string C::*column, char T::*record) {
    return Row<C>(name, FieldKind::Text, fetchedLength, writtenLength, RowFieldKind::DialText,
                  Merge::DatabaseKeeps, MemberPair<C, std::string, char>{column, record});
}
// One length serves both calls. With 20, the read copies the text as fetched, and the write sends
// at most 19 characters.
template <class C>
constexpr SettingsRowField<C> ownerText(const char* name, int length, std::string C::*column,
                                        std::string T::*record, Merge merge) {
    return Row<C>(name, FieldKind::Text, length, length, RowFieldKind::OwnerText, merge,
                  MemberPair<C, std::string, std::string>{column, record});
}
// Bound as Int in both calls. A column of 115 is read as 1.15 m and written back as 115; a height
// of 1.154 m is stored as 115 too, so the millimetres are lost.
template <class C>
constexpr SettingsRowField<C> centimetres(const char* name, int C::*column, float T::*record, Merge merge) {
    return Row<C>(name, Int, 0, 0, RowFieldKind::Centimetres, merge,
                  MemberPair<C, int, float>{column, record});
}
template <class C>
constexpr SettingsRowField<C> bytes(const char* name, int length, std::vector<BYTE> C::*column,
                                    std::vector<BYTE> T::*record, Merge merge) {
    return Row<C>(name, FieldKind::Binary, length, length, RowFieldKind::Plain, merge,
                  MemberPair<C, std::vector<BYTE>, std::vector<BYTE>>{column, record});
}
// Needs a conversion of its own because the column is a vector and the record field a fixed array.
// The read pads a short column with zeros; the write sends the full kSoundAddressSize bytes.
template <class C>
constexpr SettingsRowField<C> soundAddress(const char* name, std::vector<BYTE> C::*column,
                                           SoundAddressTable T::*record, Merge merge) {
    return Row<C>(name, FieldKind::Binary, kSoundAddressSize, kSoundAddressSize, RowFieldKind::SoundAddress,
                  merge, MemberPair<C, std::vector<BYTE>, SoundAddressTable>{column, record});
}

// The table in runs, in the read's marker order; the write passes the
// firmware after the device run and no read-only row.
inline constexpr SettingsRowField<M> kUnitRun[] = {
    key(decimal("[@SerialNumber]", 51, 50, &M::m_SerialNumber, &T::SerialNumber)),
    unrecorded("[@ID_TorvaIISetting]", &M::m_ID_TorvaIISetting),
    readOnly(plain(Long, "[@ID_Device]", &M::m_ID_Device, &T::ID_Device)),
    readOnly(plain(Long, "[@ID_Country]", &M::m_ID_Country, &T::ID_Country)),
    plain(Long, "[@CountryCode]", &M::m_CountryCode, &T::CountryCode),
    writtenOnly(plain(Date, "[@DatabaseVersion]", &M::m_DatabaseVersion, &T::DatabaseVersion)),
    plain(Int, "[@ProtocolTimeout]", &M::m_ProtocolTimeout, &T::ProtocolTimeout),
    character("[@Flags]", &M::m_Flags, &T::Flags, UnitWins),
};

// Typed on the general members class so that GeneralCallParameters can return this run alone for
// another call. It has no read-only row, so both call shapes list the same parameters in the same
// order; adding or moving a row changes the read, the write and the general list at once.
inline constexpr SettingsRowField<G> kGeneralRun[] = {
    plain(Single, "[@WarningRange]", &G::m_WarningRange, &T::WarningRange, UnitWins),
    plain(Int, "[@HeadingSensitive]", &G::m_HeadingSensitive, &T::HeadingSensitive, UnitWins),
    plain(Int, "[@Volume]", &G::m_Volume, &T::Volume, UnitWins),
    plain(Int, "[@FirstBeep]", &G::m_FirstBeep, &T::FirstBeep, UnitWins),
    plain(Int, "[@Units]", &G::m_Units, &T::Units, UnitWins),
    plain(Int, "[@SpeedSensitive]", &G::m_SpeedSensitive, &T::SpeedSensitive, UnitWins),
    plain(Int, "[@AudioWarningStart]", &G::m_AudioWarningStart, &T::AudioWarningStart, UnitWins),
    plain(Int, "[@AutoRange]", &G::m_AutoRange, &T::AutoRange, UnitWins),
    plain(Int, "[@MuteOnTouch]", &G::m_MuteOnTouch, &T::MuteOnTouch, UnitWins),
    plain(Int, "[@ContrastAdjust]", &G::m_ContrastAdjust, &T::ContrastAdjust, UnitWins),
    plain(Int, "[@ShowDebugInfo]", &G::m_ShowDebugInfo, &T::ShowDebugInfo, UnitWins),
    plain(Int, "[@DayLightSaving]", &G::m_DayLightSaving, &T::DayLightSaving, UnitWins),
    plain(Int, "[@TimeOffsetFromGMT]", &G::m_TimeOffsetFromGMT, &T::TimeOffsetFromGMT, UnitWins),
    plain(Int, "[@TrackInterval]", &G::m_TrackInterval, &T::TrackInterval, UnitWins),
    plain(Int, "[@Language]", &G::m_Language, &T::Language, UnitWins),
    plain(Int, "[@SpeedType]", &G::m_SpeedType, &T::SpeedType, UnitWins),
    plain(Int, "[@PositionFormat]", &G::m_PositionFormat, &T::PositionFormat, UnitWins),
    dialText("[@DialupNumber]", 33, 32, &G::m_DialupNumber, &T::DialupNumber, kDialupNumberLength),
    dialText("[@DialUpPrefix]", 11, 2, &G::m_DialUpPrefix, &T::DialUpPrefix),
    plain(Int, "[@UseInternationalDial]", &G::m_UseInternationalDial, &T::UseInternationalDial, UnitWins),
    dialText("[@InternationalDialCode]", 7, 6, &G::m_InternationalDialCode, &T::InternationalDialCode,
             kInternationalDialCodeLength),
    dialText("[@HomeCountryDialCode]", 7, 6, &G::m_HomeCountryDialCode, &T::HomeCountryDialCode,
             kHomeCountryDialCodeLength),
    plain(Int, "[@InitFlag]", &G::m_InitFlag, &T::InitFlag),
    plain(Long, "[@FreeMemory]", &G::m_FreeMemory, &T::FreeMemory, UnitWins),
    plain(Int, "[@ForceToDeleteDatabase]", &G::m_ForceToDeleteDatabase, &T::ForceToDeleteDatabase),
    plain(Int, "[@ForceToDownloadDataInterval]", &G::m_ForceToDownloadDataInterval,
          &T::ForceToDownloadDataInterval),
    plain(Int, "[@Stolen]", &G::m_Stolen, &T::Stolen),
};

// The write passes only the second of these, as the first is read-only. In the general run they
// would also become parameters of the general call.
inline constexpr SettingsRowField<M> kUpdateRun[] = {
    readOnly(plain(Date, "[@LastUpdate]", &M::m_LastUpdate, &T::LastUpdate)),
    plain(Int, "[@IgnoreDeviceSettingsUpdate]", &M::m_IgnoreDeviceSettingsUpdate,
          &T::IgnoreDeviceSettingsUpdate),
};

// A run of its own because its place differs: the read passes it before the device run, the write
// after. Inside a larger run it could not be moved.
inline constexpr SettingsRowField<M> kFirmwareRun[] = {
    plain(Single, "[@Firmware]", &M::m_Firmware, &T::Firmware),
};

// TakeUnitSettings copies the odometer with the other marked rows, but not the top speed, which
// has no UnitWins.
inline constexpr SettingsRowField<M> kDeviceRun[] = {
    plain(Int, "[@TrackDisplayScale]", &M::m_TrackDisplayScale, &T::TrackDisplayScale, UnitWins),
    plain(Int, "[@Mode]", &M::m_Mode, &T::Mode, UnitWins),
    plain(Int, "[@UserSelectedCountry]", &M::m_UserSelectedCountry, &T::UserSelectedCountry, UnitWins),
    bytes("[@RadarBandFlags]", 12, &M::m_RadarBandFlags, &T::RadarBandFlags, UnitWins),
    plain(Int, "[@X_Sensitivity]", &M::m_X_Sensitivity, &T::X_Sensitivity, UnitWins),
    plain(Int, "[@Ku_Sensitivity]", &M::m_Ku_Sensitivity, &T::Ku_Sensitivity, UnitWins),
    plain(Int, "[@K_Sensitivity]", &M::m_K_Sensitivity, &T::K_Sensitivity, UnitWins),
    plain(Int, "[@Ka_Sensitivity]", &M::m_Ka_Sensitivity, &T::Ka_Sensitivity, UnitWins),
    plain(Int, "[@RadarGeneralFlags]", &M::m_RadarGeneralFlags, &T::RadarGeneralFlags, UnitWins),
    plain(Int, "[@StealthSpeed]", &M::m_StealthSpeed, &T::StealthSpeed, UnitWins),
    plain(Int, "[@RadarMuteSpeed]", &M::m_RadarMuteSpeed, &T::RadarMuteSpeed, UnitWins),
    plain(Int, "[@DefaultOnlineDisplay]", &M::m_DefaultOnlineDisplay, &T::DefaultOnlineDisplay, UnitWins),
    plain(Int, "[@DefaultOfflineDisplay]", &M::m_DefaultOfflineDisplay, &T::DefaultOfflineDisplay, UnitWins),
    plain(Int, "[@BacklightBrightness]", &M::m_BacklightBrightness, &T::BacklightBrightness, UnitWins),
    plain(Int, "[@BacklightOnatNightOnly]", &M::m_BacklightOnatNightOnly, &T::BacklightOnatNightOnly,
          UnitWins),
    plain(Int, "[@TopSpeedLogEnable]", &M::m_TopSpeedLogEnable, &T::TopSpeedLogEnable, UnitWins),
    plain(Single, "[@TopSpeed]", &M::m_TopSpeed, &T::TopSpeed), // the merge keeps the higher
    plain(Int, "[@RadarEnable]", &M::m_RadarEnable, &T::RadarEnable, UnitWins),
    plain(Int, "[@StickySelections]", &M::m_StickySelections, &T::StickySelections, UnitWins),
    plain(Single, "[@Odometer]", &M::m_Odometer, &T::Odometer, UnitWins),
};

// Last in both calls; in the write it starts with [@PreferredFirmware], since the decimal row
// before it is read-only. Rows without UnitWins, such as [@LaserWarningTime], keep the working
// record's value in TakeUnitSettings. The merge copies record values, so the vehicle height is not
// rounded and the owner texts are not cut until the write.
inline constexpr SettingsRowField<M> kOwnerRun[] = {
    readOnly(decimal("[@PcbSerialNumber]", 51, 51, &M::m_PcbSerialNumber, &T::PcbSerialNumber)),
    plain(Single, "[@PreferredFirmware]", &M::m_PreferredFirmware, &T::PreferredFirmware),
    plain(Int, "[@ResetOdoTo0]", &M::m_ResetOdoTo0, &T::ResetOdoTo0),
    plain(Int, "[@VehicleProfile]", &M::m_VehicleProfile, &T::VehicleProfile, UnitWins),
    centimetres("[@VehicleHeight]", &M::m_VehicleHeight, &T::VehicleHeight, UnitWins),
    plain(Int, "[@TravelManagerFlags]", &M::m_TravelManagerFlags, &T::TravelManagerFlags, UnitWins),
    // The merge takes the unit's mileage by its own rule.
    plain(Single, "[@BussinessTotal]", &M::m_BussinessTotal, &T::BussinessTotal),
    plain(Single, "[@CommuntingTotal]", &M::m_CommuntingTotal, &T::CommuntingTotal),
    plain(Single, "[@PrivateTotal]", &M::m_PrivateTotal, &T::PrivateTotal),
    ownerText("[@FirstName]", 20, &M::m_FirstName, &T::FirstName, UnitWins),
    ownerText("[@Surname]", 20, &M::m_Surname, &T::Surname, UnitWins),
    ownerText("[@Address]", 100, &M::m_Address, &T::Address, UnitWins),
    ownerText("[@Postcode]", 10, &M::m_Postcode, &T::Postcode, UnitWins),
    ownerText("[@DayPhone]", 15, &M::m_DayPhone, &T::DayPhone, UnitWins),
    ownerText("[@EvePhone]", 15, &M::m_EvePhone, &T::EvePhone, UnitWins),
    ownerText("[@MobPhone]", 15, &M::m_MobPhone, &T::MobPhone, UnitWins),
    ownerText("[@Email]", 40, &M::m_Email, &T::Email, UnitWins),
    soundAddress("[@SndAddr]", &M::m_SndAddr, &T::SndAddr, UnitWins),
    plain(Int, "[@SoundFlags]", &M::m_SoundFlags, &T::SoundFlags, UnitWins),
    plain(Int, "[@SoundType]", &M::m_SoundType, &T::SoundType, UnitWins),
    plain(Long, "[@WarningSpeed]", &M::m_WarningSpeed, &T::WarningSpeed, UnitWins),
    character("[@WarningFlag]", 255, &M::m_WarningFlag, &T::WarningFlag, UnitWins),
    plain(Long, "[@AverageSpeed]", &M::m_AverageSpeed, &T::AverageSpeed, UnitWins),
    plain(Long, "[@AverageSpeedCount]", &M::m_AverageSpeedCount, &T::AverageSpeedCount, UnitWins),
    character("[@LaserFlags]", 255, &M::m_LaserFlags, &T::LaserFlags, UnitWins),
    plain(Long, "[@LaserStealthSpeed]", &M::m_LaserStealthSpeed, &T::LaserStealthSpeed, UnitWins),
    plain(Long, "[@LaserMuteSpeed]", &M::m_LaserMuteSpeed, &T::LaserMuteSpeed, UnitWins),
    plain(Long, "[@LaserWarningTime]", &M::m_LaserWarningTime, &T::LaserWarningTime),
    plain(Long, "[@LaserMuteTime]", &M::m_LaserMuteTime, &T::LaserMuteTime, UnitWins),
    plain(Long, "[@RadarMuteTime]", &M::m_RadarMuteTime, &T::RadarMuteTime, UnitWins),
    plain(Long, "[@ChipVersion]", &M::m_ChipVersion, &T::ChipVersion, UnitWins),
    plain(Long, "[@TTFF]", &M::m_TTFF, &T::TTFF, UnitWins),
    plain(Long, "[@AverageTTFF]", &M::m_AverageTTFF, &T::AverageTTFF, UnitWins),
    plain(Long, "[@TTFFCount]", &M::m_TTFFCount, &T::TTFFCount, UnitWins),
    plain(Long, "[@BacklightColour]", &M::m_BacklightColour, &T::BacklightColour, UnitWins),
    plain(Long, "[@LocationsNum]", &M::m_LocationsNum, &T::LocationsNum, UnitWins),
    plain(Long, "[@AlarmBacklightColour]", &M::m_AlarmBacklightColour, &T::AlarmBacklightColour, UnitWins),
    plain(Byte, "[@CarriedByte1]", &M::m_CarriedByte1, &T::CarriedByte1),
    plain(Byte, "[@CarriedByte2]", &M::m_CarriedByte2, &T::CarriedByte2),
    plain(Byte, "[@VariableSpeedLimitWarningSpeed]", &M::m_VariableSpeedLimitWarningSpeed,
          &T::VariableSpeedLimitWarningSpeed),
};

} // namespace settings_row
