/*
 * Takes the record's registry name from its own serial field.
 */
#include "Zorelo/registration/RegistrationRecord.h"

std::string RecordValueName(const RegistrationRecord& record) {
    return FieldBytes(record, record_fields::SerialText);
}
