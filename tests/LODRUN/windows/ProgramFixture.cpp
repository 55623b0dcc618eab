/*
 * Builds the surroundings in which the journey program can start inside a test, and feeds them
 * with data. The constructor names the data folder and the installation first, because
 * GetUserMDBPath() works out the database path from the registry entry, and then opens the shared
 * block in the sync program's place. Rows reach the program through the database file and device
 * values through the block, so both must be filled before start().
 */
#include "tests/LODRUN/windows/ProgramFixture.h"

#include "LODRUN/document/SerialKeyName.h"
#include "LODRUN/windows/SyncMemoryValues.h"
#include "Varlok/CRegKey.h"
#include "Zorelo/mileage/UserMdbPath.h"
#include "records/SettingsBlock.h"
#include "tests/LODRUN/document/SqlRows.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>

namespace journey_testing {

ProgramFixture::ProgramFixture() {
    setenv("XDG_DATA_HOME", m_data.path().c_str(), 1);
    EXPECT_EQ(
        CRegKey::SetValue(HKEY_LOCAL_MACHINE, kLodrunKey, m_root.file("Lodrun/Lodrun").c_str(), nullptr), 0);
    const UserMdbPath found = GetUserMDBPath(kLodrunKey);
    EXPECT_TRUE(found.found);
    m_database = found.path;
    m_syncMemory = std::make_unique<CSharedMemory>(kSyncMemoryName, kSyncMemorySize);
}

ProgramFixture::~ProgramFixture() {
    // The program goes first, while the block and the data folder it uses still exist.
    m_app.reset();
    m_syncMemory.reset();
    unsetenv("XDG_DATA_HOME");
}

std::int64_t ProgramFixture::addDevice(const std::string& serial) {
    sqlRows(m_database, "INSERT INTO Devices(SerialNumber) VALUES('" + serial + "')");
    // IDs rise with each insert and only the test writes here, so the highest one belongs to the
    // row just added.
    return std::stoll(sqlRows(m_database, "SELECT max(ID_Device) FROM Devices").front());
}

void ProgramFixture::addPoints(std::int64_t device, const std::vector<Point>& points) {
    for (const Point& point : points) {
        char sql[512];
        std::snprintf(
            sql, sizeof sql,
            "INSERT INTO Points(ID_Device, Latitude, Longitude, DateTime, StartOfJourney, TrackFlag, "
            "JourneyType) VALUES(%lld, %.8f, %.8f, '%s', %d, 0, %d)",
            static_cast<long long>(device), point.latitude, point.longitude, point.dateTime, point.start,
            point.type);
        sqlRows(m_database, sql);
    }
}

std::vector<std::string> ProgramFixture::pointRows() const {
    return rows("SELECT ID_Point, JourneyType FROM Points ORDER BY ID_Point");
}

std::vector<std::string> ProgramFixture::rows(const std::string& sql) const {
    return sqlRows(m_database, sql);
}

// Puts the serial into the first four bytes of the message, lowest byte first: 0x43010001 becomes
// 01 00 01 43.
void ProgramFixture::connectDevice(DWORD serialNumber, DWORD deviceType) {
    std::array<BYTE, kSettingsMessageSize> message{};
    for (int i = 0; i < 4; ++i)
        message[static_cast<std::size_t>(i)] = static_cast<BYTE>(serialNumber >> (8 * i));
    const SettingsAnswer answer = MakeSettingsAnswer(message);
    EXPECT_TRUE(m_syncMemory->AddDwordValue("SettingsAreValid", 1));
    EXPECT_TRUE(m_syncMemory->AddDwordValue("DEVICE", deviceType));
    EXPECT_TRUE(m_syncMemory->AddValue("TorvaIISettings", kSettingsAnswerSize, answer.data()));
}

CLodrunApp* ProgramFixture::start() {
    m_app = std::make_unique<CLodrunApp>();
    m_started = m_app->InitInstance();
    // The result stays in m_started after the program is gone, so a test can tell Ended from
    // Failed.
    if (m_started != JourneyStart::Run)
        m_app.reset();
    QApplication::processEvents();
    return m_app.get();
}

void whenModalShows(std::function<void(QWidget* modal)> answer) {
    // Polls every 20 ms, also from inside the modal window's own event loop. It stops before
    // answering, because the answer may run events and would otherwise be called again, and it is
    // deleted later since it is still emitting its signal.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, answer = std::move(answer)] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            poll->stop();
            poll->deleteLater();
            answer(modal);
        }
    });
    poll->start(20);
}

} // namespace journey_testing
