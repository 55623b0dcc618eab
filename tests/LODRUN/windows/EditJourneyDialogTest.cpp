/*
 * Drives the journey edit dialog with real key and mouse events and checks what reaches the Points
 * table, the dialog's own record and the document. Each dialog test registers its steps with
 * whenModalShows first, because DoModal or the frame's command returns only after those steps have
 * closed the dialog. Values seen while it is open are kept in locals and compared afterwards. The
 * note conversion between the line breaks of the editor and those of the database is tested
 * separately at the top.
 */
#include "LODRUN/document/CLodrunDoc.h"
#include "LODRUN/document/JourneyEdit.h"
#include "LODRUN/windows/CEditJourneyDlg.h"
#include "LODRUN/windows/CMainFrame.h"
#include "platform/strings/Utf8Text.h"
#include "resource_ids/JourneyIds.h"
#include "tests/LODRUN/windows/ProgramFixture.h"
#include "tests/platform/ui/Screenshots.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace journey_testing;
using testing::ElementsAre;

using namespace saplow::ids;

namespace {

TEST(JourneyNoteTest, LineBreaksAreStoredAsCrLfAndEditedAsLf) {
    struct Case {
        const char* edited;
        const char* stored;
    };
    // Each pair is checked in both directions, so storing and editing again gives back the same
    // text, also with breaks at the very start and end.
    for (const Case& c : {Case{"one\ntwo", "one\r\ntwo"}, Case{"\n\nend\n", "\r\n\r\nend\r\n"},
                          Case{"no break", "no break"}, Case{"", ""}}) {
        EXPECT_EQ(StoredNote(c.edited), c.stored) << c.edited;
        EXPECT_EQ(EditedNote(c.stored), c.edited) << c.edited;
    }
    // A CR LF already there is not doubled; a CR alone is kept.
    EXPECT_EQ(StoredNote("one\r\ntwo"), "one\r\ntwo");
    // Only a CR followed by LF counts as a stored line break, so a CR alone survives in the
    // editor's text too.
    EXPECT_EQ(EditedNote("one\rtwo\r"), "one\rtwo\r");
    EXPECT_EQ(StoredNote("one\rtwo"), "one\rtwo");
}

// Points 1 and 2 form one journey and point 3 is a journey of its own, so for point 3 the start
// and the end address belong to the same row.
class EditJourneyDialogTest : public ProgramFixture {
protected:
    // The old texts are written before start(), so that the records the document reads at the
    // start already hold them.
    void SetUp() override {
        addPoints(addDevice("C00100001"), {{"2024-05-01 08:00:00", 51.0, 0.0, 1, 1},
                                           {"2024-05-01 08:30:00", 51.1, 0.1, 0, 1},
                                           {"2024-05-02 09:00:00", 52.0, 1.0, 1, 2}});
        (void)rows("UPDATE Points SET Address = 'Old start', Note = 'Old\r\nnote' WHERE ID_Point = 1");
        (void)rows("UPDATE Points SET Address = 'Old end' WHERE ID_Point = 2");
        ASSERT_NE(start(), nullptr);
    }
    // Gives a copy of the document's record. The lookup is dereferenced unchecked, so the id has
    // to be that of a journey's first point.
    JourneyRecord journeyFrom(DWORD startPointId) {
        return *m_app->GetDocument()->FindJourney(JourneyKeyOf(startPointId));
    }
    // Reads the table and not the document, so it shows what was really stored. An empty text
    // leaves nothing between the bars, as in "3||".
    [[nodiscard]] std::vector<std::string> texts() const {
        return rows("SELECT ID_Point, Address, Note FROM Points ORDER BY ID_Point");
    }
    // Selects all, deletes and types key by key, so the text passes through the field's own key
    // handling and limits as a user's typing would. An empty text just clears the field.
    static void retype(CDialog& dialog, int id, const QString& text) {
        QWidget* edit = dialog.GetDlgItem(id);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    // Inserts the whole text at the cursor in one step, which is how a limit meets a paste and not
    // single keys. The cast decides the kind of field: one that is no QLineEdit is taken as the
    // multi-line note.
    static void paste(CDialog& dialog, int id, const QString& text) {
        if (auto* line = dialog.GetDlgItemAs<QLineEdit>(id))
            line->insert(text);
        else
            dialog.GetDlgItemAs<QPlainTextEdit>(id)->insertPlainText(text);
    }
    // QPlainTextEdit gives its line breaks as LF, so the result compares with the edited form of a
    // note and not with the stored one.
    static QString noteShown(CDialog& dialog) {
        return dialog.GetDlgItemAs<QPlainTextEdit>(IDC_NOTE)->toPlainText();
    }
};

// The limit counts characters of the stored form. For the note that is 251 x's, 2 for the CR LF
// and 1 for the y, 254 in all, so the z is dropped. For the end address 254 of the 300 pasted
// characters remain, which take 508 bytes in UTF-8.
TEST_F(EditJourneyDialogTest, OkStoresAQuoteTheNoteWithCrLfAndAtMost254Characters) {
    CEditJourneyDlg dialog(*m_app);
    dialog.m_journey = journeyFrom(1);
    QString shownNote;
    std::string shownStart;
    whenModalShows([&](QWidget*) {
        shownNote = noteShown(dialog);
        shownStart = dialog.GetDlgItemText(IDC_START_DATE);
        testing_support::saveScreenshot(dialog, "lodrun-edit-journey");
        retype(dialog, IDC_START_ADDRESS, QStringLiteral("12 \"Quoted\" Road"));
        retype(dialog, IDC_END_ADDRESS, {});
        paste(dialog, IDC_END_ADDRESS, QString(300, QChar(0xE9))); // é: two bytes a character
        retype(dialog, IDC_NOTE, QString(251, 'x'));
        QTest::keyClick(dialog.GetDlgItem(IDC_NOTE), Qt::Key_Return);
        QTest::keyClicks(dialog.GetDlgItem(IDC_NOTE), QStringLiteral("yz")); // the CR LF counts two
        QTest::mouseClick(dialog.GetDlgItem(IDOK), Qt::LeftButton);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(shownNote, QStringLiteral("Old\nnote"));
    EXPECT_EQ(shownStart, "01/05/2024 08:00:00");

    std::string endAddress;
    for (std::size_t i = 0; i < kMostEditedCharacters; ++i)
        endAddress += "\xc3\xa9";
    // The expected note has CR LF where the Return key was pressed, and lacks the last key typed.
    const std::string note = std::string(251, 'x') + "\r\ny";
    EXPECT_THAT(texts(), ElementsAre("1|12 \"Quoted\" Road|" + note, "2|" + endAddress + "|", "3||"));
    EXPECT_EQ(platform::utf8Length(note), kMostEditedCharacters);
    // After OK the dialog's record holds the same cut and converted texts as the table, so a
    // caller can use it without reading the database again.
    EXPECT_EQ(dialog.m_journey.startAddress, "12 \"Quoted\" Road");
    EXPECT_EQ(dialog.m_journey.endAddress, endAddress);
    EXPECT_EQ(dialog.m_journey.note, note);
}

TEST_F(EditJourneyDialogTest, AJourneyOfOnePointKeepsTheEndAddressAndOkWithoutAChangeWritesAll) {
    (void)rows("UPDATE Points SET Address = 'Changed elsewhere', Note = 'Changed' WHERE ID_Point = 1");
    // Both addresses of this journey go to point 3, and the expected row shows that the end
    // address is the one that stays.
    CEditJourneyDlg one(*m_app);
    one.m_journey = journeyFrom(3);
    whenModalShows([&](QWidget*) {
        retype(one, IDC_START_ADDRESS, QStringLiteral("Start"));
        retype(one, IDC_END_ADDRESS, QStringLiteral("End"));
        QTest::mouseClick(one.GetDlgItem(IDOK), Qt::LeftButton);
    });
    EXPECT_EQ(one.DoModal(), IDOK);
    CEditJourneyDlg unchanged(*m_app);
    unchanged.m_journey = journeyFrom(1); // as the document read it, before the change above
    whenModalShows([&](QWidget*) { QTest::mouseClick(unchanged.GetDlgItem(IDOK), Qt::LeftButton); });
    EXPECT_EQ(unchanged.DoModal(), IDOK);
    // OK writes the texts of the dialog's record even when nothing was typed: "Old start" and the
    // old note replace what was changed in the table meanwhile.
    EXPECT_THAT(texts(), ElementsAre("1|Old start|Old\r\nnote", "2|Old end|", "3|End|"));
}

// The trigger lets the update of point 1 pass and aborts that of point 2. Point 1 still has its
// old address afterwards, so the two updates take effect together or not at all.
TEST_F(EditJourneyDialogTest, AFailingSecondStatementKeepsTheDialogOpenAndStoresNothing) {
    (void)rows("CREATE TRIGGER refuse BEFORE UPDATE OF Address ON Points WHEN NEW.ID_Point = 2 "
               "BEGIN SELECT RAISE(ABORT, 'the end address is refused'); END");
    CEditJourneyDlg dialog(*m_app);
    dialog.m_journey = journeyFrom(1);
    std::vector<std::string> boxes;
    bool openAfterTheError = false;
    whenModalShows([&](QWidget*) {
        // The handler lives only inside these steps and answers the error box at once; without an
        // answer the click on OK would not return.
        const platform::ui::MessageBoxHandler handler([&](const std::string& text, UINT) {
            boxes.push_back(text);
            return IDOK;
        });
        retype(dialog, IDC_START_ADDRESS, QStringLiteral("New start"));
        QTest::mouseClick(dialog.GetDlgItem(IDOK), Qt::LeftButton);
        // Read before Cancel is pressed, since that click closes the dialog in any case.
        openAfterTheError = dialog.isVisible();
        QTest::mouseClick(dialog.GetDlgItem(IDCANCEL), Qt::LeftButton);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(openAfterTheError);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_THAT(boxes.front(), testing::HasSubstr("the end address is refused"));
    EXPECT_THAT(texts(), ElementsAre("1|Old start|Old\r\nnote", "2|Old end|", "3||"));
}

// The same text is typed twice, first cancelled and then accepted, so the button alone makes the
// difference. The command finds its journey through m_contextItem.
TEST_F(EditJourneyDialogTest, TheFrameReplacesTheRecordAfterOkAndKeepsItAfterCancel) {
    CLodrunDoc& document = *m_app->GetDocument();
    document.m_contextItem = JourneyKeyOf(1);
    whenModalShows([](QWidget* modal) {
        // The frame creates this dialog itself, so the steps reach it through the modal widget.
        // The cast to a reference throws if another dialog has opened.
        auto& dialog = dynamic_cast<CEditJourneyDlg&>(*modal);
        retype(dialog, IDC_NOTE, QStringLiteral("Typed"));
        QTest::mouseClick(dialog.GetDlgItem(IDCANCEL), Qt::LeftButton);
    });
    m_app->GetMainFrame()->OnCommand(ID_EDIT_JOURNEY);
    EXPECT_EQ(document.FindJourney(JourneyKeyOf(1))->note, "Old\r\nnote");
    EXPECT_THAT(texts(), ElementsAre("1|Old start|Old\r\nnote", "2|Old end|", "3||"));

    whenModalShows([](QWidget* modal) {
        auto& dialog = dynamic_cast<CEditJourneyDlg&>(*modal);
        retype(dialog, IDC_NOTE, QStringLiteral("Typed"));
        QTest::mouseClick(dialog.GetDlgItem(IDOK), Qt::LeftButton);
    });
    m_app->GetMainFrame()->OnCommand(ID_EDIT_JOURNEY);
    EXPECT_EQ(document.FindJourney(JourneyKeyOf(1))->note, "Typed");
    // The record is looked up in the map as well as through FindJourney, so that a change made in
    // only one place would show.
    EXPECT_EQ(document.m_journeyMap.at(JourneyKeyOf(1)).note, "Typed");
    EXPECT_THAT(texts(), ElementsAre("1|Old start|Typed", "2|Old end|", "3||"));
}

} // namespace
