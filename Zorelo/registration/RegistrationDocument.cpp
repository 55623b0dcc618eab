/*
 * Keeps the serial number in the document twice, as a four-byte number and as text of at most ten
 * bytes; PutDocumentSerial writes both together so that they agree.
 */
#include "Zorelo/registration/RegistrationDocument.h"

#include "common/SerialNumberText.h"

void PutDocumentSerial(RegistrationDocument& document, DWORD serialNumber) {
    PutFieldNumber(document, document_fields::SerialNumber, serialNumber);
    PutFieldBytes(document, document_fields::SerialText, FormatSerialNumber(serialNumber));
}

DWORD DocumentSerialNumber(const RegistrationDocument& document) {
    return FieldNumber(document, document_fields::SerialNumber);
}

std::string DocumentSerialText(const RegistrationDocument& document) {
    return FieldBytes(document, document_fields::SerialText);
}
