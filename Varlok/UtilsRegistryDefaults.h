#pragma once
// Defaults of the utilities settings key that are settings of the build.
// No mail account is built in: user, password and sender stay empty until
// someone sets them.

inline constexpr const char* kDefaultSmtpServer = "localhost";
inline constexpr const char* kDefaultAlertEmails = "postmaster@localhost";
inline constexpr const char* kDefaultProductionServer = "localhost";
