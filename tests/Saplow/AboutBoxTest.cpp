/*
 * Opens the About box for a program name and version, and checks its labels, above all the origin
 * line that follows the current language. A helper runs the box modally, copies the label texts
 * and presses OK. The tests differ in the language tables they give it: the default ones, a Dutch
 * one without the line and a Dutch one with it.
 */
#include "Saplow/CAboutGeneric.h"
#include "Saplow/MakerTexts.h"
#include "Saplow/SaplowResources.h"
#include "resource_ids/SharedIds.h"
#include "tests/Varlok/LanguageTables.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace saplow::ids;

using testing_support::LanguageTables;

const std::string kDesignedInEnglish = "Designed, developed and\nManufactured in the UK.";
// The not sign in UTF-8. It stands before an English text that is shown because the current
// language has no translation of it.
const std::string kNotSign = "\xC2\xAC";

// The texts of the About box's labels while it is shown, by id.
std::map<int, std::string> shownTexts(CTranslationsManager& translations) {
    CAboutGeneric about("Corvantis Sync", "1.2.3.4", &translations);
    std::map<int, std::string> texts;
    // The timer has to be set before DoModal, which blocks until the box closes. The callback then
    // runs inside the modal loop, when the labels are filled, and its click on OK ends that loop.
    QTimer::singleShot(0, &about, [&] {
        for (int id :
             {IDC_GENERIC_APPLICATION_NAME, IDC_GENERIC_ORIGIN, IDC_GENERIC_MAIL_ADDRESS, IDC_GENERIC_COMPANY,
              IDC_GENERIC_WEB_ADDRESS, IDC_GENERIC_NOTICE, IDC_GENERIC_VERSION_LABEL, IDC_GENERIC_VERSION})
            texts[id] = about.GetDlgItemText(id);
        about.GetDlgItemAs<QPushButton>(IDOK)->click();
    });
    EXPECT_EQ(about.DoModal(), IDOK);
    return texts;
}

class AboutBox : public testing::Test {
protected:
    std::optional<platform::ui::ResourceAttachment> m_saplow = AttachSaplow();
};

TEST_F(AboutBox, FillsTheProgramsNameVersionMakerTextsAndTranslatedLine) {
    LanguageTables tables;
    auto texts = shownTexts(tables.manager());
    EXPECT_EQ(texts[IDC_GENERIC_APPLICATION_NAME], "Corvantis Sync");
    EXPECT_EQ(texts[IDC_GENERIC_VERSION_LABEL], "Version:");
    EXPECT_EQ(texts[IDC_GENERIC_VERSION], "1.2.3.4");
    EXPECT_EQ(texts[IDC_GENERIC_NOTICE], std::string(saplow::kMakerNotice));
    EXPECT_EQ(texts[IDC_GENERIC_WEB_ADDRESS], std::string(saplow::kMakerWebAddress));
    EXPECT_EQ(texts[IDC_GENERIC_COMPANY], std::string(saplow::kMakerCompany));
    EXPECT_EQ(texts[IDC_GENERIC_MAIL_ADDRESS], std::string(saplow::kMakerMailAddress));
    EXPECT_EQ(texts[IDC_GENERIC_ORIGIN], kDesignedInEnglish);
}

TEST_F(AboutBox, ALanguageWithoutTheLineShowsTheMarkedEnglishText) {
    // The Dutch table loads but has no row 33690, the one the next test gives for this line.
    LanguageTables tables(std::map<std::string, std::string>{{"nld", "36013\tNederlands\n"}});
    ASSERT_TRUE(tables.manager().SetCurrentLanguage("test", eLangDutch));
    EXPECT_EQ(shownTexts(tables.manager())[IDC_GENERIC_ORIGIN], kNotSign + kDesignedInEnglish);
}

TEST_F(AboutBox, TheLineComesInTheCurrentLanguage) {
    // The table file holds a backslash and an n, which the box must show as a real line break.
    LanguageTables tables(std::map<std::string, std::string>{
        {"nld", "33690\tOntworpen en gemaakt\\nin het Verenigd Koninkrijk.\n"}});
    ASSERT_TRUE(tables.manager().SetCurrentLanguage("test", eLangDutch));
    EXPECT_EQ(shownTexts(tables.manager())[IDC_GENERIC_ORIGIN],
              "Ontworpen en gemaakt\nin het Verenigd Koninkrijk.");
}

} // namespace
