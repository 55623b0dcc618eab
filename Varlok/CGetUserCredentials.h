#pragma once
// The small dialog that asks for a user name and password, under a message.
// Its controls are bound to the caller's strings.

#include "platform/mfc/CDataExchange.h"

#include <string>

class CGetUserCredentials {
public:
    static constexpr int IDD = 146;
    static constexpr int kUserNameEdit = 1021;
    static constexpr int kPasswordEdit = 1010;
    static constexpr int kMessageEdit = 1070;

    CGetUserCredentials(std::string& userName, std::string& password);
    virtual ~CGetUserCredentials() = default;
    CGetUserCredentials(const CGetUserCredentials&) = delete;
    CGetUserCredentials& operator=(const CGetUserCredentials&) = delete;

    // Exchanges user name, password and message, in that order.
    virtual void DoDataExchange(CDataExchange* pDX);

    std::string m_strMessage;

private:
    std::string& m_strUserName;
    std::string& m_strPassword;
};
