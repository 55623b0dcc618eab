#pragma once
// The base of the stored-procedure classes: the call text, the parameter
// count and the binding all come from the class's ProcedureTable. Execute
// runs the call directly; no row is fetched and the recordset is at both ends
// at once.

#include "database/FieldTable.h"
#include "database/ServerRecordset.h"

#include <string>

// "{? = CALL Name (" and one "?" per parameter after the return value.
template <class R> [[nodiscard]] std::string CallText(const ProcedureTable<R>& table) {
    std::string text = table.callOpening;
    for (std::size_t i = 1; i < table.parameters.size(); ++i) {
        text += (i == 1 ? "?" : ",?");
    }
    return text + ")}";
}

template <class Derived> class ServerProcedure : public ServerRecordset {
public:
    explicit ServerProcedure(platform::odbc::OdbcConnection* database) : ServerRecordset(database) {
        m_nParams = static_cast<int>(Derived::Table().parameters.size());
        m_nFields = static_cast<int>(Derived::Table().columns.size());
    }

    [[nodiscard]] std::string GetDefaultSQL() const override { return CallText(Derived::Table()); }

    // TRUE once the procedure has run and every output holds what it returned.
    // Throws DbError.
    BOOL Execute() { return Open(forwardOnly, nullptr, executeDirect); }

protected:
    [[nodiscard]] std::vector<platform::odbc::BoundField> BoundParameters() override {
        return recordset_fields::resolveAll(Derived::Table().parameters, static_cast<Derived&>(*this));
    }
    [[nodiscard]] std::vector<platform::odbc::BoundField> BoundColumns() override {
        return recordset_fields::resolveAll(Derived::Table().columns, static_cast<Derived&>(*this));
    }
    [[nodiscard]] bool IsProcedure() const override { return true; }
};

// The base of the query classes: the columns come from the class's
// QueryTable; the statement from the class itself.
template <class Derived> class ServerQuery : public ServerRecordset {
public:
    explicit ServerQuery(platform::odbc::OdbcConnection* database) : ServerRecordset(database) {
        m_nFields = static_cast<int>(Derived::Table().columns.size());
    }

protected:
    [[nodiscard]] std::vector<platform::odbc::BoundField> BoundColumns() override {
        return recordset_fields::resolveAll(Derived::Table().columns, static_cast<Derived&>(*this));
    }
};

// A query whose statement the opener puts into m_strSQL before opening.
template <class Derived> class StatementQuery : public ServerQuery<Derived> {
public:
    using ServerQuery<Derived>::ServerQuery;
    [[nodiscard]] std::string GetDefaultSQL() const override { return m_strSQL; }

    std::string m_strSQL;
};
