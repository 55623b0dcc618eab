/*
 * Writes journeys or points as a text table whose columns the user's flags choose. Two constant
 * tables pair each column with its flag, its titles and a function that makes its text;
 * TableWriter picks the chosen rows once and uses them for the title line and for every record.
 * WriteTable drives this for both kinds of record, with a lead object adding any columns that come
 * before the chosen ones. Failures come back as an ExportResult, which ExportFailureMessage turns
 * into text for the user.
 */
#include "LODRUN/document/JourneyExport.h"

#include "LODRUN/document/DrivingTimeText.h"
#include "LODRUN/document/JourneyTimeText.h"
#include "LODRUN/document/TextFill.h"
#include "LODRUN/document/UnitConversions.h"
#include "resource_ids/JourneyIds.h"

#include <cstdio>
#include <exception>

namespace {

using namespace saplow::ids;

// The pattern must take exactly one double. It fixes the rounding, and LocaliseDecimal then works
// on the finished text; snprintf cuts a text that would not fit the buffer.
std::string Number(const char* pattern, double value, const ExportFormat& format) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    std::string localised = text;
    format.settings.LocaliseDecimal(localised);
    return localised;
}
// Six decimals resolve about 0.1 m of latitude.
std::string Coordinate(float degrees, const ExportFormat& format) {
    return Number("%.6f", degrees, format);
}
// Takes metres whatever the units; the conversion happens only here, on the way to the file.
std::string Distance(float metres, const ExportFormat& format) {
    return Number("%.1f", ConvertDistance(metres, false, format.settings.Units), format);
}
std::string Speed(float metresPerSecond, const ExportFormat& format) {
    return Number("%.1f", ConvertSpeed(metresPerSecond, format.settings.Units), format);
}
std::string Time(std::time_t time, const ExportFormat& format) {
    return FormatJourneyTime(time, format.dateTimeFormat);
}

// Describes one column. The order of the rows in a table is the order in the file, while flag is
// an index into the settings and need not follow that order.
template <class Record> struct ExportColumn {
    std::size_t flag; // index in the settings' flags
    DWORD title;
    DWORD kilometreTitle; // for any units but miles
    // A plain function pointer, which the lambdas convert to because they capture nothing;
    // whatever they need must therefore come in through the format.
    std::string (*text)(const Record&, const ExportFormat&);
};

using JourneyColumn = ExportColumn<JourneyRecord>;
// The flag indices 0 to 13 each occur once, so the flags array needs at least 14 elements. A new
// column needs an index of its own and a larger array.
constexpr JourneyColumn kJourneyColumns[] = {
    {9, IDS_COLUMN_START_DATE, IDS_COLUMN_START_DATE,
     [](const JourneyRecord& j, const ExportFormat& f) { return Time(j.startTime, f); }},
    {3, IDS_COLUMN_END_DATE, IDS_COLUMN_END_DATE,
     [](const JourneyRecord& j, const ExportFormat& f) { return Time(j.endTime, f); }},
    {1, IDS_COLUMN_DRIVING_TIME, IDS_COLUMN_DRIVING_TIME,
     [](const JourneyRecord& j, const ExportFormat&) { return FormatDrivingTime(j.endTime - j.startTime); }},
    {12, IDS_COLUMN_START_MILEAGE_MILES, IDS_COLUMN_START_MILEAGE_KM,
     [](const JourneyRecord& j, const ExportFormat& f) { return Distance(j.startMileage, f); }},
    {6, IDS_COLUMN_END_MILEAGE_MILES, IDS_COLUMN_END_MILEAGE_KM,
     [](const JourneyRecord& j, const ExportFormat& f) { return Distance(j.endMileage, f); }},
    {10, IDS_COLUMN_START_LATITUDE, IDS_COLUMN_START_LATITUDE,
     [](const JourneyRecord& j, const ExportFormat& f) { return Coordinate(j.startLatitude, f); }},
    {11, IDS_COLUMN_START_LONGITUDE, IDS_COLUMN_START_LONGITUDE,
     [](const JourneyRecord& j, const ExportFormat& f) { return Coordinate(j.startLongitude, f); }},
    {4, IDS_COLUMN_END_LATITUDE, IDS_COLUMN_END_LATITUDE,
     [](const JourneyRecord& j, const ExportFormat& f) { return Coordinate(j.endLatitude, f); }},
    {5, IDS_COLUMN_END_LONGITUDE, IDS_COLUMN_END_LONGITUDE,
     [](const JourneyRecord& j, const ExportFormat& f) { return Coordinate(j.endLongitude, f); }},
    {0, IDS_COLUMN_DISTANCE_MILES, IDS_COLUMN_DISTANCE_KM,
     [](const JourneyRecord& j, const ExportFormat& f) { return Distance(j.distance, f); }},
    {7, IDS_COLUMN_SPEED_MPH, IDS_COLUMN_SPEED_KMH,
     [](const JourneyRecord& j, const ExportFormat& f) { return Speed(j.averageSpeed, f); }},
    {8, IDS_COLUMN_START_ADDRESS, IDS_COLUMN_START_ADDRESS,
     [](const JourneyRecord& j, const ExportFormat&) { return WithFileLineBreaks(j.startAddress); }},
    {2, IDS_COLUMN_END_ADDRESS, IDS_COLUMN_END_ADDRESS,
     [](const JourneyRecord& j, const ExportFormat&) { return WithFileLineBreaks(j.endAddress); }},
    {13, IDS_COLUMN_NOTE, IDS_COLUMN_NOTE,
     [](const JourneyRecord& j, const ExportFormat&) { return WithFileLineBreaks(j.note); }},
};

// A point's own distance is kept in metres, or in thousandths of a mile.
using PointColumn = ExportColumn<PointRecord>;
// The flag indices 0 to 5 each occur once.
constexpr PointColumn kPointColumns[] = {
    {2, IDS_POINT_COLUMN_TIME, IDS_POINT_COLUMN_TIME,
     [](const PointRecord& p, const ExportFormat& f) { return Time(p.time, f); }},
    {3, IDS_POINT_COLUMN_LATITUDE, IDS_POINT_COLUMN_LATITUDE,
     [](const PointRecord& p, const ExportFormat& f) { return Coordinate(p.latitude, f); }},
    {4, IDS_POINT_COLUMN_LONGITUDE, IDS_POINT_COLUMN_LONGITUDE,
     [](const PointRecord& p, const ExportFormat& f) { return Coordinate(p.longitude, f); }},
    {0, IDS_POINT_COLUMN_DISTANCE_MILES, IDS_POINT_COLUMN_DISTANCE_METRES,
     [](const PointRecord& p, const ExportFormat& f) {
         // Passes true where Distance passes false: outside miles this column is titled in metres,
         // the cumulative one in kilometres.
         return Number("%.1f", ConvertDistance(p.distance, true, f.settings.Units), f);
     }},
    {1, IDS_POINT_COLUMN_CUMULATIVE_MILES, IDS_POINT_COLUMN_CUMULATIVE_KM,
     [](const PointRecord& p, const ExportFormat& f) { return Distance(p.cumulativeDistance, f); }},
    {5, IDS_POINT_COLUMN_SPEED_MPH, IDS_POINT_COLUMN_SPEED_KMH,
     [](const PointRecord& p, const ExportFormat& f) { return Speed(p.speed, f); }},
};

// The name texts are numbered by the type as stored in the database, where uncategorized is 0, so
// the record's own value for it is mapped back before the addition.
std::string TypeName(const JourneyRecord& journey, const ExportFormat& format) {
    const DWORD databaseType = journey.type == kTypeUncategorized ? 0 : journey.type;
    return format.translation(kFirstTypeNameId + databaseType);
}

// Holds pointers into the column table and a reference to the format, so both must outlive the
// writer. The tables here are constants that live as long as the program.
template <class Record, std::size_t Columns, std::size_t Flags> class TableWriter {
public:
    TableWriter(const ExportColumn<Record> (&columns)[Columns], const std::array<DWORD, Flags>& flags,
                const ExportFormat& format)
        : m_format(format) {
        // The flags are read once, here, so the titles and every record use the same columns in
        // the same order.
        for (const ExportColumn<Record>& column : columns)
            if (flags[column.flag])
                m_chosen.push_back(&column);
    }

    // Appends to the line rather than replacing it, so that the lead column stays in front. Units
    // 0 means miles; any other value takes the kilometre title.
    void Titles(std::vector<std::string>& line) const {
        for (const ExportColumn<Record>* column : m_chosen)
            line.push_back(
                m_format.translation(m_format.settings.Units == 0 ? column->title : column->kilometreTitle));
    }
    void Texts(const Record& record, std::vector<std::string>& line) const {
        for (const ExportColumn<Record>* column : m_chosen)
            line.push_back(column->text(record, m_format));
    }

private:
    const ExportFormat& m_format;
    std::vector<const ExportColumn<Record>*> m_chosen;
};

// The lead needs a Title and a Text that add the same number of columns, or the titles would no
// longer stand above their values.
template <class Record, class Lead, std::size_t Columns, std::size_t Flags>
ExportResult WriteTable(const std::string& path, const std::vector<Record>& records,
                        const ExportColumn<Record> (&columns)[Columns], const std::array<DWORD, Flags>& flags,
                        const ExportFormat& format, Lead lead) {
    // Opened before any text is made, so a bad path is reported at once; an existing file is
    // emptied at this point.
    ExportFile file(path);
    if (file.Failed())
        return {ExportResult::Outcome::FileError, file.Cause()};
    try {
        const TableWriter writer(columns, flags, format);
        std::vector<std::string> line;
        lead.Title(line);
        writer.Titles(line);
        file.WriteLine(line);
        for (const Record& record : records) {
            // After a failed write the remaining records would be formatted for nothing. The break
            // still leads to Close, which returns false with the first cause kept.
            if (file.Failed())
                break;
            // Emptied for each record, as the lead and the writer only append.
            line.clear();
            lead.Text(record, line);
            writer.Texts(record, line);
            file.WriteLine(line);
        }
    } catch (const std::exception&) {
        // Covers failures outside the file, such as running out of memory while a text is built.
        // The stream is closed by the destructor of file, and what was already written is not
        // removed.
        return {ExportResult::Outcome::OtherFailure};
    }
    // Buffered lines may fail only now, so success is not reported before this.
    if (!file.Close())
        return {ExportResult::Outcome::FileError, file.Cause()};
    return {};
}

// The journeys file begins with the type.
struct TypeLead {
    // A reference to the caller's format, which stays valid for the whole call of WriteTable.
    const ExportFormat& format;
    void Title(std::vector<std::string>& line) const { line.push_back(format.translation(IDS_COLUMN_TYPE)); }
    void Text(const JourneyRecord& journey, std::vector<std::string>& line) const {
        line.push_back(TypeName(journey, format));
    }
};
// The points file has no leading column, so both functions leave the line empty for the chosen
// columns.
struct NoLead {
    void Title(std::vector<std::string>&) const {}
    void Text(const PointRecord&, std::vector<std::string>&) const {}
};

} // namespace

std::string WithFileLineBreaks(const std::string& text) {
    std::string written;
    written.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The CR of a CR LF pair is skipped because the LF that follows brings its own. Both
        // "a\r\nb" and "a\nb" therefore come out as "a\r\nb", and a CR without an LF is copied
        // unchanged.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        if (text[i] == '\n')
            written += '\r';
        written += text[i];
    }
    return written;
}

ExportResult WriteJourneysFile(const std::string& path, const std::vector<JourneyRecord>& journeys,
                               const std::array<DWORD, kJourneyColumnCount>& flags,
                               const ExportFormat& format) {
    return WriteTable(path, journeys, kJourneyColumns, flags, format, TypeLead{format});
}

ExportResult WritePointsFile(const std::string& path, const std::vector<PointRecord>& points,
                             const std::array<DWORD, kPointColumnCount>& flags, const ExportFormat& format) {
    return WriteTable(path, points, kPointColumns, flags, format, NoLead{});
}

// Meant for a failed result: any outcome other than FileError gets the general text, without the
// path. For a full disk the number filled in is 13.
std::string ExportFailureMessage(const ExportResult& result, const std::string& path,
                                 const TranslationOf& translation) {
    if (result.outcome != ExportResult::Outcome::FileError)
        return translation(IDS_EXPORT_FAILED);
    // The number first, so that a file name holding "%d" stays as it is.
    std::string text = FillPlaceholder(translation(IDS_EXPORT_FILE_ERROR), "%d",
                                       std::to_string(static_cast<int>(result.cause)));
    return FillPlaceholder(std::move(text), "%s", path);
}
