/*
 * Describes the GetTorvaIISettings call as one parameter table joined from three runs: the rows
 * written out first, the shared general settings, and one closing flag.
 */
#include "database/GetTorvaIISettings.h"

#include "database/SettingsRowExchange.h"

using namespace recordset_fields;

namespace {

// The settings both ways, with the lengths the read fetches them with.
constexpr SettingsCallShape kGetCall{InOut, true};

} // namespace

const ProcedureTable<CCallGetTorvaIISettings>& CCallGetTorvaIISettings::Table() {
    using R = CCallGetTorvaIISettings;
    using Rows = std::vector<Field<R>>;
    // Order matters, since markers are matched by position; the return value comes first to fill
    // the marker before CALL. Rows on inherited members, such as m_SerialNumber, are built on the
    // base class and converted to R by joined().
    static const ProcedureTable<R> table{
        "CCallGetTorvaIISettings",
        "{? = CALL GetTorvaIISettings (",
        joined<R>(
            Rows{
                ReturnValue(&R::m_RETURN_VALUE),
                Text("[@SerialNumber]", &R::m_SerialNumber, 51, In),
                Date("[@DatabaseVersion]", &R::m_DatabaseVersion, In),
                Date("[@LastUpdate]", &R::m_LastUpdate, In),
                Long("[@ID_Country]", &R::m_ID_Country, InOut),
                Int("[@ProtocolTimeout]", &R::m_ProtocolTimeout, InOut),
                Text("[@Flags]", &R::m_Flags, 2, InOut),
            },
            GeneralCallParameters(kGetCall),
            Rows{Int("[@IgnoreDeviceSettingsUpdate]", &R::m_IgnoreDeviceSettingsUpdate, InOut)}),
    };
    return table;
}
