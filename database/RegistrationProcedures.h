/*
 * Carries one registration document to the database as a flat set of members on an object derived
 * from ServerProcedure, with the static Table describing the call. Texts, including answers such
 * as the car's year, are strings, ticked choices are BOOLs and dates are time_t values. The second
 * class derives from ServerRecordset directly and has no table.
 */
#pragma once
// The customer registration document.

#include "database/ServerProcedure.h"

class CCallInsertRegDoc : public ServerProcedure<CCallInsertRegDoc> {
public:
    using ServerProcedure::ServerProcedure;
    [[nodiscard]] static const ProcedureTable<CCallInsertRegDoc>& Table();

    // Starts at -1, so an object whose call has not run does not look as if it had returned 0.
    LONG m_RETURN_VALUE = -1;
    std::string m_CustomerType;
    std::string m_Title;
    std::string m_FirstName;
    std::string m_Surname;
    std::string m_CompanyName;
    std::string m_Address1;
    std::string m_Address2;
    std::string m_Town;
    std::string m_County;
    std::string m_PostCode;
    std::string m_DaytimeTelephone;
    std::string m_Mobile;
    std::string m_OtherTelephone;
    std::string m_Email;
    // A date that is not filled in stays 0, which as a time_t is the start of 1970.
    std::time_t m_DateInitialised = 0;
    std::string m_SerialNo;
    std::string m_heardFrom;
    std::string m_purchaseType;
    std::string m_DealerName;
    std::time_t m_PurchaseDate = 0;
    std::string m_payment;
    std::string m_influence;
    std::string m_MediaName;
    std::string m_whoFor;
    BOOL m_notify = FALSE;
    // Car, bike and van repeat one pattern: a flag for the vehicle, flags for business and
    // pleasure use, then make, model and year. Nothing here ties the details to the flag, so the
    // code that fills them must keep them consistent.
    BOOL m_car = FALSE;
    BOOL m_carBusiness = FALSE;
    BOOL m_carPleasure = FALSE;
    std::string m_carMake;
    std::string m_carModel;
    std::string m_carYear;
    BOOL m_bike = FALSE;
    BOOL m_bikeBusiness = FALSE;
    BOOL m_bikePleasure = FALSE;
    std::string m_bikeMake;
    std::string m_bikeModel;
    std::string m_bikeYear;
    BOOL m_van = FALSE;
    BOOL m_vanBusiness = FALSE;
    BOOL m_vanPleasure = FALSE;
    std::string m_vanMake;
    std::string m_vanModel;
    std::string m_vanYear;
    std::string m_milesAv;
    BOOL m_driveJob = FALSE;
    std::string m_wkDays;
    std::string m_hrDays;
    std::string m_advDriver;
    std::string m_features;
    std::string m_reason;
    std::string m_status;
    std::string m_age;
    std::string m_occupation;
    BOOL m_recommend = FALSE;
    std::string m_suggestions;
    LONG m_customerID = 0;
    // A LONG, unlike the BOOL choices above, so it can carry more than yes or no.
    LONG m_UseForMarketing = 0;
};

// A member of the family without content: it binds nothing and runs nothing.
// Its connect text names a data source of its own, which no recordset ever
// opens: every recordset runs on the connection it was given.
class CCallInsertReg : public ServerRecordset {
public:
    using ServerRecordset::ServerRecordset;
    [[nodiscard]] std::string GetDefaultConnect() const override { return "ODBC;DSN=LX_TEST"; }
    [[nodiscard]] std::string GetDefaultSQL() const override { return ""; }
};
