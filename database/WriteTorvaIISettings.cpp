#include "database/WriteTorvaIISettings.h"

using namespace recordset_fields;

const ProcedureTable<CCallWriteTorvaIISettings>& CCallWriteTorvaIISettings::Table() {
    using R = CCallWriteTorvaIISettings;
    using Rows = std::vector<Field<R>>;
    static const ProcedureTable<R> table{
        "CCallWriteTorvaIISettings",
        "{? = CALL WriteTorvaIISettings2 ( ",
        joined<R>(
            Rows{
                ReturnValue(&R::m_RETURN_VALUE),
                Text("[@SerialNumber]", &R::m_SerialNumber, 50, In),
                Long("[@CountryCode]", &R::m_CountryCode, In),
                Date("[@DatabaseVersion]", &R::m_DatabaseVersion, In),
                Int("[@ProtocolTimeout]", &R::m_ProtocolTimeout, In),
                CharText("[@Flags]", &R::m_Flags, TextType::Varchar, In),
            },
            GeneralSettingsParameters(In, kWrittenDialTexts),
            Rows{Int("[@IgnoreDeviceSettingsUpdate]", &R::m_IgnoreDeviceSettingsUpdate, In)},
            DeviceSettingsParameters(In), Rows{Single("[@Firmware]", &R::m_Firmware, In)},
            OwnerAndFurtherParameters(In)),
    };
    return table;
}
