// The journey list's first screen of a journey of 100,000 points, from the
// open of the journey (its points read from "Data.mdb") to the painted
// list, offscreen: it should take at most 200 ms. Most of it is reading the
// points; the list formats only the rows it paints.

#include "LODRUN/document/LocalTimes.h"
#include "LODRUN/windows/CLodrunView.h"
#include "Saplow/SaplowResources.h"
#include "platform/localdb/LocalDateTime.h"
#include "tests/support/TempFolder.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

using namespace platform::localdb;

namespace {

constexpr std::time_t kFirstPoint = 1'714'550'400;

// One device with one journey of as many points, a second apart.
class LongJourney : public JourneyContext {
public:
    explicit LongJourney(std::int64_t points) {
        const std::string path = m_folder.file("Data.mdb");
        (void)LocalDatabase::create(path);
        (void)m_database.Open(path);
        fill(m_database.Connection(), points);
        m_settings.SetDefaults();
    }

    JourneyDatabase& Database() override { return m_database; }
    JourneySettings& Settings() override { return m_settings; }
    const std::string& Serial() const override { return m_serial; }
    std::string Translation(DWORD id) const override {
        return id == 34212 ? "%d/%m/%Y %H:%M:%S" : std::to_string(id);
    }
    void ReportDatabaseError(const DbStatus& status) override {
        std::fprintf(stderr, "%s\n", status.text.c_str());
    }

private:
    static void fill(const LocalDatabase& db, std::int64_t points) {
        (void)db.execute("INSERT INTO Devices(SerialNumber) VALUES('C00100001')", "device");
        PreparedStatement insert;
        (void)db.prepare("INSERT INTO Points(ID_Device, Latitude, Longitude, DateTime, StartOfJourney, "
                         "TrackFlag, JourneyType) VALUES(1, ?1, ?2, ?3, ?4, 0, 1)",
                         "points", insert);
        WriteTransaction transaction(db);
        (void)transaction.begin();
        for (std::int64_t i = 0; i < points; ++i) {
            const std::string time = formatLocalDateTime(kFirstPoint + i).value();
            StatementRun run(insert.get());
            (void)run.bind(1, 51.0 + static_cast<double>(i) * 1e-5)
                .bind(2, -0.125)
                .bind(3, std::string_view(time))
                .bind(4, std::int64_t{i == 0})
                .step();
        }
        (void)transaction.commit();
    }

    testing_support::TempFolder m_folder;
    JourneyDatabase m_database;
    JourneySettings m_settings;
    std::string m_serial = "C00100001";
};

QApplication& offscreenApplication() {
    static int argc = 1;
    static char name[] = "journey-list-bench";
    static char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication application(argc, argv);
    return application;
}

void FirstPaintOfALongJourney(benchmark::State& state) {
    PinLocalZone(); // as the program does at start
    offscreenApplication();
    const std::optional<platform::ui::ResourceAttachment> resources = AttachSaplow();
    LongJourney program(state.range(0));
    CLodrunDoc document(program);
    (void)document.OnNewDocument();
    CFrameWnd frame;
    auto* list = new CLodrunView(document, program, frame);
    frame.setCentralWidget(list);
    frame.resize(1024, 768);
    frame.show();
    const DWORD journey = JourneyKeyOf(1);
    for (auto _ : state) {
        document.m_selectedItem = journey;
        document.m_selectedStart = document.GetJourneyStart(journey);
        list->RebuildList();
        benchmark::DoNotOptimize(list->grab()); // the header and the rows of the first screen
    }
    state.counters["rows"] = list->GetItemCount();
}
BENCHMARK(FirstPaintOfALongJourney)->Arg(100'000)->Unit(benchmark::kMillisecond);

} // namespace
