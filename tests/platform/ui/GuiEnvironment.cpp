// Linked into every GUI test: one application for the whole run, offscreen
// unless the test group names another platform (the desktop tests: xcb).

#include <QApplication>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <memory>

#ifndef CORVANTIS_TEST_QPA_PLATFORM
#define CORVANTIS_TEST_QPA_PLATFORM "offscreen"
#endif

namespace {

class GuiEnvironment : public testing::Environment {
public:
    void SetUp() override {
        // The platform holds also when a test is run by hand.
        setenv("QT_QPA_PLATFORM", CORVANTIS_TEST_QPA_PLATFORM, 1);
        m_application = std::make_unique<QApplication>(m_argc, m_argv);
        // As the programs keep it (ProgramApplication.h).
        std::setlocale(LC_NUMERIC, "C");
        QApplication::setApplicationName(QStringLiteral("Corvantis tests"));
    }
    void TearDown() override { m_application.reset(); }

private:
    int m_argc = 1;
    char m_name[16] = "gui-tests";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_application;
};

const testing::Environment* const kEnvironment = testing::AddGlobalTestEnvironment(new GuiEnvironment);

} // namespace
