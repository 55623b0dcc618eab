/*
 * Opens the language chooser with made-up language tables, acts on it and checks what it showed or
 * which language is current afterwards. The dialog is modal, so choose() queues the test's actions
 * on a timer before opening it; they run in the dialog's own event loop, after caption, prompt and
 * list have been copied into Seen. The queued actions must end the dialog, and choose() then
 * returns true for OK and false for Cancel.
 */
#include "Varlok/ui/CDynSelLangDlg.h"
#include "tests/Varlok/LanguageTables.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using testing_support::LanguageTables;

const std::string kEnglishPrompt = "Please select your language:";

// Lines take the form id, tab, text: 36012 is the prompt and 36013 the language's own name. An
// empty argument leaves its line out, which makes a table that is incomplete.
std::string table(const std::string& prompt, const std::string& name) {
    std::string lines;
    if (!prompt.empty())
        lines += "36012\t" + prompt + "\n";
    if (!name.empty())
        lines += "36013\t" + name + "\n";
    return lines;
}

struct Seen {
    std::string caption;
    std::string prompt;
    QStringList languages;
};

// Runs the chooser; the function acts on it while it is open and reports what it showed.
bool choose(CTranslationsManager& translations, Seen& seen, const std::function<void(CDialog&)>& act) {
    // The captured references stay valid while the actions run, since DynamicLanguageSelect does
    // not return until the dialog has ended.
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<CDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // A failing check must not leave the run waiting on the dialog.
        QTimer::singleShot(10000, dialog, [dialog] { dialog->EndDialog(IDCANCEL); });
        seen.caption = dialog->GetWindowText();
        seen.prompt = dialog->GetDlgItemText(CDynSelLangDlg::kPrompt);
        auto* list = dialog->GetDlgItemAs<QListWidget>(CDynSelLangDlg::kLanguageList);
        for (int row = 0; row < list->count(); ++row)
            seen.languages << list->item(row)->text();
        act(*dialog);
    });
    return CDynSelLangDlg::DynamicLanguageSelect("Select language for Corvantis Software Suite",
                                                 &translations);
}

void click(CDialog& dialog, int button) {
    dialog.GetDlgItemAs<QPushButton>(button)->click();
}

// Row 0 is English; the other languages follow from row 1.
void select(CDialog& dialog, int row) {
    dialog.GetDlgItemAs<QListWidget>(CDynSelLangDlg::kLanguageList)->setCurrentRow(row);
}

TEST(LanguageChooser, WithOnlyEnglishItListsEnglishUnderItsOwnPrompt) {
    LanguageTables tables;
    Seen seen;
    EXPECT_FALSE(choose(tables.manager(), seen, [](CDialog& d) { click(d, IDCANCEL); }));
    EXPECT_EQ(seen.caption, "Select language for Corvantis Software Suite");
    EXPECT_EQ(seen.languages, QStringList{"English"});
    EXPECT_EQ(seen.prompt, kEnglishPrompt);
}

TEST(LanguageChooser, ListsEachCompleteLanguageButNorwegianAndStopsAtOneWithoutAName) {
    LanguageTables tables({{"nld", table("Kies de taal van de teksten:", "Nederlands")},
                           {"fra", table("Choisissez la langue :", "")},
                           {"deu", table("Sprache wählen:", "Deutsch")},
                           {"nor", table("Velg språk:", "Norsk")}});
    Seen seen;
    EXPECT_FALSE(choose(tables.manager(), seen, [](CDialog& d) { click(d, IDCANCEL); }));
    // French has no name, which ends the list there, so German is missing although its table is
    // complete.
    EXPECT_EQ(seen.languages, (QStringList{"English", "Nederlands"}));
    // Once another language is listed, a line feed and carriage return follow both the English
    // prompt and the added one; with English alone, the prompt stands without them.
    EXPECT_EQ(seen.prompt, kEnglishPrompt + "\n\rKies de taal van de teksten:\n\r");
}

TEST(LanguageChooser, NorwegianIsNeverOffered) {
    LanguageTables tables({{"nor", table("Velg språk:", "Norsk")}, {"swe", table("Välj språk:", "Svenska")}});
    Seen seen;
    EXPECT_FALSE(choose(tables.manager(), seen, [](CDialog& d) { click(d, IDCANCEL); }));
    EXPECT_EQ(seen.languages, (QStringList{"English", "Svenska"}));
}

TEST(LanguageChooser, OkMakesTheSelectedLanguageCurrent) {
    LanguageTables tables({{"nld", table("Kies de taal:", "Nederlands")}});
    Seen seen;
    EXPECT_TRUE(choose(tables.manager(), seen, [](CDialog& d) {
        select(d, 1);
        click(d, IDOK);
    }));
    EXPECT_EQ(tables.manager().GetCurrentLanguage(), eLangDutch);
}

TEST(LanguageChooser, DoubleClickingAnEntryEndsAsOkWithThatLanguage) {
    LanguageTables tables({{"nld", table("Kies de taal:", "Nederlands")}});
    Seen seen;
    EXPECT_TRUE(choose(tables.manager(), seen, [](CDialog& d) {
        auto* list = d.GetDlgItemAs<QListWidget>(CDynSelLangDlg::kLanguageList);
        const QPoint centre = list->visualItemRect(list->item(1)).center();
        // A real double click arrives as a press and release first and then the double click, so
        // both are sent.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
    }));
    EXPECT_EQ(tables.manager().GetCurrentLanguage(), eLangDutch);
}

TEST(LanguageChooser, OkWithNothingSelectedMakesEnglishCurrent) {
    LanguageTables tables({{"nld", table("Kies de taal:", "Nederlands")}});
    // Starting from Dutch shows that OK without a selection changes the language to English and
    // does not just leave it.
    ASSERT_TRUE(tables.manager().SetCurrentLanguage("test", eLangDutch));
    Seen seen;
    EXPECT_TRUE(choose(tables.manager(), seen, [](CDialog& d) { click(d, IDOK); }));
    EXPECT_EQ(tables.manager().GetCurrentLanguage(), eLangEnglish);
}

TEST(LanguageChooser, CancelLeavesTheLanguageAsItWas) {
    LanguageTables tables({{"nld", table("Kies de taal:", "Nederlands")}});
    ASSERT_TRUE(tables.manager().SetCurrentLanguage("test", eLangDutch));
    Seen seen;
    EXPECT_FALSE(choose(tables.manager(), seen, [](CDialog& d) {
        // English is selected before cancelling, so a selection applied too early would show up as
        // a changed language.
        select(d, 0);
        click(d, IDCANCEL);
    }));
    EXPECT_EQ(tables.manager().GetCurrentLanguage(), eLangDutch);
}

TEST(LanguageChooser, TheButtonsShowTheLibrarysImages) {
    LanguageTables tables;
    Seen seen;
    bool imagesShown = false;
    choose(tables.manager(), seen, [&](CDialog& d) {
        // The icons are read before the click, which ends the dialog; the check itself waits until
        // choose() has returned.
        imagesShown = !d.GetDlgItemAs<QPushButton>(IDOK)->icon().isNull() &&
                      !d.GetDlgItemAs<QPushButton>(IDCANCEL)->icon().isNull();
        click(d, IDCANCEL);
    });
    EXPECT_TRUE(imagesShown);
}

} // namespace
