#include "database/ReadTorvaIISettings.h"

using namespace recordset_fields;

const ProcedureTable<CCallReadTorvaIISettings>& CCallReadTorvaIISettings::Table() {
    using R = CCallReadTorvaIISettings;
    using Rows = std::vector<Field<R>>;
    static const ProcedureTable<R> table{
        "CCallReadTorvaIISettings",
        "{? = CALL ReadTorvaIISettings2 (",
        joined<R>(
            Rows{
                ReturnValue(&R::m_RETURN_VALUE),
                Text("[@SerialNumber]", &R::m_SerialNumber, 51, In),
                Long("[@ID_TorvaIISetting]", &R::m_ID_TorvaIISetting, Out),
                Long("[@ID_Device]", &R::m_ID_Device, Out),
                Long("[@ID_Country]", &R::m_ID_Country, Out),
                Long("[@CountryCode]", &R::m_CountryCode, Out),
                Date("[@DatabaseVersion]", &R::m_DatabaseVersion, Out),
                Int("[@ProtocolTimeout]", &R::m_ProtocolTimeout, Out),
                CharText("[@Flags]", &R::m_Flags, TextType::Char, Out),
            },
            GeneralSettingsParameters(Out, kFetchedDialTexts),
            Rows{
                Date("[@LastUpdate]", &R::m_LastUpdate, Out),
                Int("[@IgnoreDeviceSettingsUpdate]", &R::m_IgnoreDeviceSettingsUpdate, Out),
                Single("[@Firmware]", &R::m_Firmware, Out),
            },
            DeviceSettingsParameters(Out), Rows{Text("[@PcbSerialNumber]", &R::m_PcbSerialNumber, 51, Out)},
            OwnerAndFurtherParameters(Out)),
    };
    return table;
}
