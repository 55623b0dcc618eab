/*
 * Builds the shared run of input parameters for first-generation settings, once, and hands out a
 * reference to it. A procedure's own table can splice the run in with joined(), which converts
 * each row to the derived class.
 */
#include "database/FirstGenerationSettingsMembers.h"

using namespace recordset_fields;

const std::vector<Field<FirstGenerationSettingsMembers>>& FirstGenerationSettingsParameters() {
    using M = FirstGenerationSettingsMembers;
    // Made on the first call and kept until the program ends, so the reference stays valid. The
    // rows follow marker order: a row added, removed or moved here shifts the parameters in both
    // procedures that share the run. The In direction means a call reads these members and does
    // not write them.
    static const std::vector<Field<M>> rows{
        Long("[@ID_Country]", &M::m_ID_Country, In),
        Int("[@Volume]", &M::m_Volume, In),
        Int("[@GrnDay]", &M::m_GrnDay, In),
        Int("[@RedDay]", &M::m_RedDay, In),
        Int("[@AmberDay]", &M::m_AmberDay, In),
        Int("[@GrnNight]", &M::m_GrnNight, In),
        Int("[@RedNight]", &M::m_RedNight, In),
        Int("[@AmberNight]", &M::m_AmberNight, In),
        Int("[@Dawn]", &M::m_Dawn, In),
        Int("[@Dusk]", &M::m_Dusk, In),
        Int("[@TestProg]", &M::m_TestProg, In),
        Int("[@CountDown]", &M::m_CountDown, In),
        Int("[@Sats]", &M::m_Sats, In),
        Int("[@Packet]", &M::m_Packet, In),
        Int("[@Range]", &M::m_Range, In),
        Int("[@SpeedSensitive]", &M::m_SpeedSensitive, In),
        Int("[@TopSpeed]", &M::m_TopSpeed, In),
        Int("[@Use9]", &M::m_Use9, In),
        Int("[@Stolen]", &M::m_Stolen, In),
        Int("[@NextUser]", &M::m_NextUser, In),
        Int("[@UserMax]", &M::m_UserMax, In),
        Int("[@DateStamp]", &M::m_DateStamp, In),
        Int("[@PacketSize]", &M::m_PacketSize, In),
        Date("[@LastUpdate]", &M::m_LastUpdate, In),
        Text("[@UpdatedBy]", &M::m_UpdatedBy, 51, In),
        Text("[@UpdatePurpose]", &M::m_UpdatePurpose, 51, In),
        Long("[@UpdateCounter]", &M::m_UpdateCounter, In),
        Int("[@Euro]", &M::m_Euro, In),
    };
    return rows;
}
