/*
 * Describes stored-procedure calls as static tables that pair parameter names with members of the
 * call classes. Table() gives the ServerProcedure base the call text and the parameter list, while
 * the values themselves stay in the object. Because a table refers to members through member
 * pointers, one table serves all objects of its class.
 */
#include "database/LocationProcedures.h"

using namespace recordset_fields;

// ODBC numbers parameter markers from the left and the ? before CALL is the first, so ReturnValue
// has to lead the list. The text stops at the opening parenthesis; the argument markers are not
// part of it.
const ProcedureTable<CCallAddKtNewLocation>& CCallAddKtNewLocation::Table() {
    using R = CCallAddKtNewLocation;
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. C++ also makes this first construction thread-safe.
    static const ProcedureTable<R> table{
        "CCallAddKtNewLocation",
        "{? = CALL AddKtNewLocation (",
        {
            ReturnValue(&R::m_RETURN_VALUE),
            Text("[@SerialNumber]", &R::m_SerialNumber, 50, In),
            Text("[@Name]", &R::m_Name, 16, In),
            Text("[@Source]", &R::m_Source, 32, In),
            Text("[@Description]", &R::m_Description, 255, In),
            Long("[@HeadToTarMax]", &R::m_HeadToTarMax, In),
            Long("[@HeadToTarMin]", &R::m_HeadToTarMin, In),
            Long("[@TarHeading]", &R::m_TarHeading, In),
            Long("[@HeadToTarMax1]", &R::m_HeadToTarMax1, In),
            Long("[@HeadToTarMin1]", &R::m_HeadToTarMin1, In),
            Long("[@TarHeading1]", &R::m_TarHeading1, In),
            Long("[@SpeedZone]", &R::m_SpeedZone, In),
            Double("[@Latitude]", &R::m_Latitude, In),
            Double("[@Longitude]", &R::m_Longitude, In),
            Double("[@Radius]", &R::m_Radius, In),
            Long("[@CoutryCode]", &R::m_CoutryCode, In),
        },
    };
    return table;
}

// No location details go along: the procedure receives just the unit's serial number and the id of
// the location.
const ProcedureTable<CCallAddKtDeletedLocation>& CCallAddKtDeletedLocation::Table() {
    using R = CCallAddKtDeletedLocation;
    static const ProcedureTable<R> table{
        "CCallAddKtDeletedLocation",
        "{? = CALL AddKtDeletedLocation (",
        {
            ReturnValue(&R::m_RETURN_VALUE),
            Text("[@SerialNumber]", &R::m_SerialNumber, 50, In),
            Long("[@ID_DeletedLocation]", &R::m_ID_DeletedLocation, In),
        },
    };
    return table;
}

// Refers to type, country, source device and status by id, and takes no unit serial number. The
// coordinates are single precision here but double in AddKtNewLocation: near longitude 151 a float
// moves in steps of 2^-16, about 0.000015 degrees.
const ProcedureTable<CCallInsertIntoLocationAndPosition>& CCallInsertIntoLocationAndPosition::Table() {
    using R = CCallInsertIntoLocationAndPosition;
    static const ProcedureTable<R> table{
        "CCallInsertIntoLocationAndPosition",
        "{? = CALL InsertIntoLocationAndPosition (",
        {
            ReturnValue(&R::m_RETURN_VALUE),
            Long("[@ID_Type]", &R::m_ID_Type, In),
            Long("[@ID_Country]", &R::m_ID_Country, In),
            Long("[@ID_SourceDevice]", &R::m_ID_SourceDevice, In),
            Long("[@ID_LocationStatus]", &R::m_ID_LocationStatus, In),
            Text("[@Name]", &R::m_Name, 33, In),
            Text("[@Source]", &R::m_Source, 65, In),
            Text("[@Description]", &R::m_Description, 255, In),
            Date("[@DateStamp]", &R::m_DateStamp, In),
            Long("[@HeadToTarMax]", &R::m_HeadToTarMax, In),
            Long("[@HeadToTarMin]", &R::m_HeadToTarMin, In),
            Long("[@TarHeading]", &R::m_TarHeading, In),
            Long("[@SpeedZone]", &R::m_SpeedZone, In),
            Single("[@Latitude]", &R::m_Latitude, In),
            Single("[@Longitude]", &R::m_Longitude, In),
        },
    };
    return table;
}

// The location travels as one block of bytes instead of separate columns, so nothing here depends
// on its layout.
const ProcedureTable<CCallInsertUploadedLocation>& CCallInsertUploadedLocation::Table() {
    using R = CCallInsertUploadedLocation;
    static const ProcedureTable<R> table{
        "CCallInsertUploadedLocation",
        "{? = CALL InsertUploadedLocation (",
        {
            ReturnValue(&R::m_RETURN_VALUE),
            Text("[@SerialNumber]", &R::m_SerialNumber, 101, In),
            Binary("[@Data]", &R::m_Data, 8000, In),
        },
    };
    return table;
}
