/*
 * Moves text between three edit controls and their strings, the exchange object's save flag
 * setting the direction; since two strings are references, a saving exchange changes the caller's
 * user name and password directly.
 */
#include "Varlok/CGetUserCredentials.h"

namespace {

void exchangeText(CDataExchange* pDX, int controlId, std::string& value) {
    if (pDX->m_bSaveAndValidate)
        value = pDX->GetControlText(controlId);
    else
        pDX->SetControlText(controlId, value);
}

} // namespace

CGetUserCredentials::CGetUserCredentials(std::string& userName, std::string& password)
    : m_strUserName(userName), m_strPassword(password) {}

void CGetUserCredentials::DoDataExchange(CDataExchange* pDX) {
    exchangeText(pDX, kUserNameEdit, m_strUserName);
    exchangeText(pDX, kPasswordEdit, m_strPassword);
    exchangeText(pDX, kMessageEdit, m_strMessage);
}
