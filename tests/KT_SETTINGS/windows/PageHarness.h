#pragma once
// One settings page on a sheet of its own, offscreen, over a record the test
// fills, in the program mode it asks for; message boxes are answered and
// remembered, and a test's script runs while the sheet shows.

#include "KT_SETTINGS/windows/CQuorlanApp.h"
#include "Saplow/SaplowResources.h"
#include "platform/ui/CPropertyPage.h"
#include "platform/ui/CPropertySheet.h"
#include "platform/ui/MessageBoxes.h"
#include "tests/support/RuntimeFolder.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

class PageHarness {
public:
    testing_support::RuntimeFolder runtime;
    std::optional<platform::ui::ResourceAttachment> saplow = AttachSaplow();
    std::vector<std::string> boxes;
    int boxAnswer = IDYES;
    platform::ui::MessageBoxHandler answer{[this](const std::string& text, UINT) {
        boxes.push_back(text);
        return boxAnswer;
    }};
    CQuorlanApp application;
    TorvaIISettings* record = nullptr;

    // The program in that mode with a unit of type 3 loaded, or none.
    void start(LONG mode, bool loaded = true) {
        ASSERT_TRUE(application.LoadTranslations("eng"));
        auto config = std::make_unique<CQuorlanConfig>();
        config->Mode = mode;
        config->DeviceType = 3;
        record = config->pSettings.get();
        application.UseConfig(std::move(config));
        application.m_bDeviceLoaded = loaded ? TRUE : FALSE;
    }

    // Shows the page, runs the script once it is up, and closes the sheet.
    void show(CPropertyPage& page, const std::function<void()>& script) {
        CPropertySheet sheet("Settings");
        sheet.AddPage(&page);
        QTimer::singleShot(0, &sheet, [&] {
            script();
            sheet.EndDialog(IDCANCEL);
        });
        sheet.DoModal();
    }
};

// Runs `step` on the widget `find` gives once it shows, from inside the loop
// that shows it (a popup menu or a modal dialog); fails when none shows.
template <class Widget>
void whenShown(const std::function<Widget*()>& find, const std::function<void(Widget&)>& step,
               int tries = 50) {
    QTimer::singleShot(10, [=] {
        if (Widget* widget = find())
            step(*widget);
        else if (tries > 0)
            whenShown(find, step, tries - 1);
        else
            ADD_FAILURE() << "nothing showed";
    });
}
