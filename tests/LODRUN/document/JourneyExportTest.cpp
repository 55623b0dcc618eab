/*
 * Exports two sample journeys and three sample points to files in a temporary folder and compares
 * the contents with golden files or literal text. A test calls settings() to choose the unit and
 * decimal separator, then exported(), which builds an ExportFormat from those settings, runs the
 * writer and reads the file back. Text() supplies the column titles and messages from kTexts. The
 * tests outside the fixture check the helpers without writing a file: errno to cause, cause to
 * message, and line breaks.
 */
#include "LODRUN/document/JourneyExport.h"
#include "resource_ids/JourneyIds.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <map>

using namespace saplow::ids;

namespace {

const std::map<DWORD, std::string> kTexts = {
    {IDS_TYPE_UNCATEGORIZED, "Uncategorized"},
    {IDS_TYPE_BUSINESS, "Business"},
    {IDS_COLUMN_START_DATE, "Start date"},
    {IDS_COLUMN_END_DATE, "End date"},
    {IDS_COLUMN_START_MILEAGE_MILES, "Start mileage (miles)"},
    {IDS_COLUMN_END_MILEAGE_MILES, "End mileage (miles)"},
    {IDS_COLUMN_START_LATITUDE, "Start latitude"},
    {IDS_COLUMN_START_LONGITUDE, "Start longitude"},
    {IDS_COLUMN_END_LATITUDE, "End latitude"},
    {IDS_COLUMN_END_LONGITUDE, "End longitude"},
    {IDS_COLUMN_DISTANCE_MILES, "Distance (miles)"},
    {IDS_COLUMN_START_ADDRESS, "Start address"},
    {IDS_COLUMN_END_ADDRESS, "End address"},
    {IDS_POINT_COLUMN_TIME, "Date and time"},
    {IDS_POINT_COLUMN_LATITUDE, "Latitude"},
    {IDS_POINT_COLUMN_LONGITUDE, "Longitude"},
    {IDS_COLUMN_SPEED_MPH, "Speed (mph)"},
    {IDS_POINT_COLUMN_CUMULATIVE_MILES, "Cumulative distance (miles)"},
    {IDS_POINT_COLUMN_SPEED_MPH, "Speed (mph)"},
    {IDS_COLUMN_DRIVING_TIME, "Driving time"},
    {IDS_COLUMN_START_MILEAGE_KM, "Start mileage (km)"},
    {IDS_COLUMN_END_MILEAGE_KM, "End mileage (km)"},
    {IDS_COLUMN_DISTANCE_KM, "Distance (km)"},
    {IDS_COLUMN_SPEED_KMH, "Speed (km/h)"},
    {IDS_POINT_COLUMN_DISTANCE_MILES, "Distance (1/1000 mile)"},
    {IDS_POINT_COLUMN_DISTANCE_METRES, "Distance (m)"},
    {IDS_POINT_COLUMN_CUMULATIVE_KM, "Cumulative distance (km)"},
    {IDS_POINT_COLUMN_SPEED_KMH, "Speed (km/h)"},
    {IDS_EXPORT_FILE_ERROR, "The file %s could not be written (file error %d)."},
    {IDS_EXPORT_FAILED, "The file could not be written."},
    {IDS_COLUMN_TYPE, "Type"},
    {IDS_COLUMN_NOTE, "Note"},
};

// An id that kTexts lacks gives a question mark and its number, so a missing title shows up in the
// compared text instead of throwing.
std::string Text(DWORD id) {
    const auto found = kTexts.find(id);
    return found != kTexts.end() ? found->second : "?" + std::to_string(id);
}

// 1 May 2024, 08:00:00. The exported dates show this hour only because SetUpTestSuite() sets the
// zone to UTC.
constexpr std::time_t kMay1At8 = 1714550400; // UTC

// The records cover different cases. The first lasts 1800 s over 15000 m, about 8.33 m/s or 30
// km/h, and its note already has a CR LF. The second starts a day later at the mileage where the
// first ended, and lasts 86400 + 3600 s so that its driving time passes 24 hours. Its addresses
// are left unset and its note has a bare line feed.
std::vector<JourneyRecord> Journeys() {
    JourneyRecord business;
    business.type = kTypeBusiness;
    business.startTime = kMay1At8;
    business.endTime = kMay1At8 + 1800;
    business.startMileage = 1000;
    business.endMileage = 16000;
    business.startLatitude = 51.5f;
    business.startLongitude = -0.125f;
    business.endLatitude = 51.6f;
    business.endLongitude = -0.2f;
    business.distance = 15000;
    business.averageSpeed = 15000.0f / 1800;
    business.startAddress = "1 High Street";
    business.endAddress = "2 Low Road";
    business.note = "First line\r\nSecond line";

    JourneyRecord uncategorized;
    uncategorized.type = kTypeUncategorized;
    uncategorized.startTime = kMay1At8 + 86400;
    uncategorized.endTime = kMay1At8 + 2 * 86400 + 3600;
    uncategorized.startMileage = 16000;
    uncategorized.endMileage = 17500;
    uncategorized.startLatitude = uncategorized.endLatitude = 51.6f;
    uncategorized.startLongitude = uncategorized.endLongitude = -0.2f;
    uncategorized.distance = 1500;
    uncategorized.note = "bare\nline feed";
    return {business, uncategorized};
}

// The points are a minute apart and each is 0.005 degrees further north, about 556 m. After the
// position come the step, the running total (556.0 + 556.1 = 1112.1) and the speed (556 / 60 =
// 9.27 m/s). The first point has no step before it, so all three are zero.
std::vector<PointRecord> Points() {
    return {{kMay1At8, 51.5f, -0.125f, 0, 0, 0, 11},
            {kMay1At8 + 60, 51.505f, -0.125f, 556.0f, 556.0f, 9.27f, 12},
            {kMay1At8 + 120, 51.51f, -0.125f, 556.1f, 1112.1f, 9.27f, 13}};
}

class JourneyExportTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // Setting the variable alone is not enough: tzset() makes the C library take up the new
        // zone before local times are formatted.
        setenv("TZ", "UTC0", 1);
        tzset();
    }
    // Units 1 means kilometres and 0 means miles. Call this before exported(), because format()
    // reads m_settings at that moment.
    void settings(DWORD units, const char* separator = ".") {
        m_settings.Units = units;
        m_settings.DecimalSeparator = separator;
    }
    ExportFormat format() const { return {m_settings, "%d/%m/%Y %H:%M:%S", Text}; }
    static std::string golden(const char* name) {
        return testing_support::readFile(std::string(CORVANTIS_GOLDEN_FOLDER) + "/" + name);
    }
    // The length of the flag array selects this overload or the one for points. ASSERT_TRUE cannot
    // be used in a function that returns a value, so after a failed write the file is still read
    // and the caller's comparison still runs.
    [[nodiscard]] std::string exported(const std::array<DWORD, kJourneyColumnCount>& flags) {
        const std::string path = m_folder.file("journeys.txt");
        EXPECT_TRUE(WriteJourneysFile(path, Journeys(), flags, format()).ok());
        return testing_support::readFile(path);
    }
    [[nodiscard]] std::string exported(const std::array<DWORD, kPointColumnCount>& flags) {
        const std::string path = m_folder.file("points.txt");
        EXPECT_TRUE(WritePointsFile(path, Points(), flags, format()).ok());
        return testing_support::readFile(path);
    }

    JourneySettings m_settings;
    testing_support::TempFolder m_folder;
};

// One flag for each column. If the column count grew and no 1 were added here, the new flag would
// be 0 and the column would stay out of the export.
constexpr std::array<DWORD, kJourneyColumnCount> kAllJourneyColumns = {1, 1, 1, 1, 1, 1, 1,
                                                                       1, 1, 1, 1, 1, 1, 1};
constexpr std::array<DWORD, kPointColumnCount> kAllPointColumns = {1, 1, 1, 1, 1, 1};

TEST_F(JourneyExportTest, JourneysInKilometres) {
    settings(1);
    EXPECT_EQ(exported(kAllJourneyColumns), golden("journeys-km.txt"));
}

TEST_F(JourneyExportTest, JourneysInMilesWithACommaKeepTheTitles) {
    settings(0, ",");
    EXPECT_EQ(exported(kAllJourneyColumns), golden("journeys-miles-comma.txt"));
}

TEST_F(JourneyExportTest, OnlyTheNoteSpreadsItsLinesWithOneCrLfEach) {
    settings(1);
    // All flags start at 0, and column 13 is the note. Type still appears although no other flag
    // is set. The stored CR LF stays a single break, while the bare line feed of the second note
    // gains a carriage return.
    std::array<DWORD, kJourneyColumnCount> noteOnly{};
    noteOnly[13] = 1;
    EXPECT_EQ(exported(noteOnly), "Type\tNote\r\nBusiness\tFirst line\r\nSecond line\r\n"
                                  "Uncategorized\tbare\r\nline feed\r\n");
}

// A step of 556 m is about 0.3455 miles, or 345.5 thousandths, while the cumulative column is
// titled in plain miles.
TEST_F(JourneyExportTest, PointsInMilesGiveTheDistanceInThousandthsOfAMile) {
    settings(0);
    EXPECT_EQ(exported(kAllPointColumns), golden("points-miles.txt"));
}

TEST_F(JourneyExportTest, PointsInKilometresWithACommaInTheirOwnOrder) {
    settings(1, ",");
    EXPECT_EQ(exported(kAllPointColumns), golden("points-km-comma.txt"));
}

TEST_F(JourneyExportTest, AnExistingFileIsReplaced) {
    const std::string path = m_folder.file("points.txt");
    // The old content is far longer than the 14 bytes written next, so any part of it left behind
    // would fail the comparison. An empty list of points still produces the title line.
    testing_support::writeFile(path, std::string(10000, 'x'));
    settings(1);
    ASSERT_TRUE(WritePointsFile(path, {}, {0, 0, 0, 0, 0, 1}, format()).ok());
    EXPECT_EQ(testing_support::readFile(path), "Speed (km/h)\r\n");
}

TEST_F(JourneyExportTest, FileErrorsCarryTheirCause) {
    settings(1);
    // Each path fails in its own way: a folder that does not exist, a folder given in place of a
    // file, and the Linux device that accepts an open but fails writes with ENOSPC. With buffered
    // output that last error may appear only at the flush or close, so the writer has to notice it
    // there too.
    const struct {
        std::string path;
        FileErrorCause cause;
    } cases[] = {
        {m_folder.file("missing/journeys.txt"), FileErrorCause::BadPath},
        {m_folder.path(), FileErrorCause::AccessDenied},
        {"/dev/full", FileErrorCause::DiskFull},
    };
    for (const auto& c : cases) {
        const ExportResult result = WriteJourneysFile(c.path, Journeys(), kAllJourneyColumns, format());
        EXPECT_EQ(result.outcome, ExportResult::Outcome::FileError) << c.path;
        EXPECT_EQ(result.cause, c.cause) << c.path;
    }
}

TEST(FileErrorCauseTest, ErrnoValues) {
    EXPECT_EQ(FileErrorCauseOf(EACCES), FileErrorCause::AccessDenied);
    // A read-only file system counts as denied access. EINVAL has no cause of its own and falls
    // back to Generic.
    EXPECT_EQ(FileErrorCauseOf(EROFS), FileErrorCause::AccessDenied);
    EXPECT_EQ(FileErrorCauseOf(ENOTDIR), FileErrorCause::BadPath);
    EXPECT_EQ(FileErrorCauseOf(EMFILE), FileErrorCause::TooManyOpenFiles);
    EXPECT_EQ(FileErrorCauseOf(ENOSPC), FileErrorCause::DiskFull);
    EXPECT_EQ(FileErrorCauseOf(EIO), FileErrorCause::HardIO);
    EXPECT_EQ(FileErrorCauseOf(EINVAL), FileErrorCause::Generic);
}

TEST(ExportFailureMessageTest, TheFileNameThenTheCause) {
    // The path contains %d to show that it is inserted as plain text: it stays as it is in the
    // message, and the number 13 goes to the placeholder of the message text.
    EXPECT_EQ(ExportFailureMessage({ExportResult::Outcome::FileError, FileErrorCause::DiskFull},
                                   "/tmp/a%d.txt", Text),
              "The file /tmp/a%d.txt could not be written (file error 13).");
    EXPECT_EQ(ExportFailureMessage({ExportResult::Outcome::OtherFailure}, "/tmp/a.txt", Text),
              "The file could not be written.");
}

TEST(FileLineBreaksTest, EachStoredBreakBecomesOneCrLf) {
    // An existing CR LF must not become CR CR LF, and a carriage return without a line feed is not
    // a break, so it stays unchanged.
    EXPECT_EQ(WithFileLineBreaks("a\r\nb\nc\r\n"), "a\r\nb\r\nc\r\n");
    EXPECT_EQ(WithFileLineBreaks("a\rb"), "a\rb");
    EXPECT_EQ(WithFileLineBreaks(""), "");
}

} // namespace
