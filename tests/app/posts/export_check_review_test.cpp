/*
 * Tests the export-check alert and SocialExportCheck::review. A report with requirements offers
 * only a way back to the editor, while a ready report offers Continue and Cancel. review returns
 * true only when Continue is clicked. review blocks in a modal loop, so answerWith queues a timer
 * that clicks the wanted button once that loop runs. The last test grabs the alert in a light and
 * a dark palette and saves each picture as a test artifact.
 */
#include "posts/export_check_review.h"

#include "tests/slide_render/slide_fixtures.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Quillstar;

namespace {

// No requirements are set, so this report counts as ready. The blocked test adds one.
SocialExportCheck::Report readyReport()
{
    return {{}, {QStringLiteral("Bluesky omits: 4. Point 3")},
            {QStringLiteral("Bluesky: export uses a conservative 1 MB image limit; live upload remains unverified.")}};
}

// Collects the text of every push button, so a test can check exactly which buttons the alert has.
QStringList buttonTexts(const QWidget& dialog)
{
    QStringList texts;
    for (const QPushButton* button : dialog.findChildren<QPushButton*>())
        texts.append(button->text());
    return texts;
}

// Returns the first button whose text matches exactly, or nullptr if none does.
QPushButton* button(const QWidget& dialog, const QString& text)
{
    for (QPushButton* candidate : dialog.findChildren<QPushButton*>())
        if (candidate->text() == text)
            return candidate;
    return nullptr;
}

// The dark palette is set on the alert alone, so the picture shows how the alert uses palette
// roles.
QPalette darkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x1E, 0x1E, 0x1E));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(0x2A, 0x2A, 0x2A));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, QColor(0x3A, 0x3A, 0x3A));
    dark.setColor(QPalette::ButtonText, Qt::white);
    return dark;
}

// Answers the next modal alert by clicking the button with this text.
void answerWith(const QString& text)
{
    // A zero-delay timer fires only once an event loop runs, which here is the modal loop that
    // review enters. It must therefore be queued before review is called.
    QTimer::singleShot(0, [text] {
        QWidget* alert = QApplication::activeModalWidget();
        ASSERT_TRUE(alert);
        QPushButton* target = button(*alert, text);
        ASSERT_TRUE(target);
        QTest::mouseClick(target, Qt::LeftButton);
    });
}

} // namespace

TEST(ExportCheckReview, BlockedReportOffersOnlyTheWayBack)
{
    SocialExportCheck::Report blocked = readyReport();
    blocked.requirements = {QStringLiteral("Instagram: needs 2–20 slides.")};
    ExportCheckReview alert(blocked);
    EXPECT_EQ(alert.windowTitle(), QStringLiteral("Export check"));
    EXPECT_EQ(buttonTexts(alert), QStringList{QStringLiteral("Back to Editor")});
    const auto* text = alert.findChild<QPlainTextEdit*>(QStringLiteral("exportCheckReport"));
    ASSERT_TRUE(text);
    // The report appears verbatim as Report::text() in a read-only view.
    EXPECT_EQ(text->toPlainText(), blocked.text());
    EXPECT_TRUE(text->isReadOnly());

    answerWith(QStringLiteral("Back to Editor"));
    // review stays blocked until the queued click on Back to Editor, then returns false.
    EXPECT_FALSE(SocialExportCheck::review(blocked));
}

TEST(ExportCheckReview, ContinueLetsTheExportGoAhead)
{
    ExportCheckReview alert(readyReport());
    EXPECT_EQ(buttonTexts(alert).size(), 2);
    EXPECT_TRUE(button(alert, QStringLiteral("Continue")) && button(alert, QStringLiteral("Cancel")));

    answerWith(QStringLiteral("Continue"));
    // Each review call uses up one queued answer, so the second call needs its own answerWith.
    EXPECT_TRUE(SocialExportCheck::review(readyReport()));
    answerWith(QStringLiteral("Cancel"));
    EXPECT_FALSE(SocialExportCheck::review(readyReport()));
}

TEST(ExportCheckReview, PicturedLightAndDark)
{
    // The same alert is drawn in each palette. It must be at least 620 pixels wide, and the PNG is
    // written where artifacts are collected for visual checks.
    for (const bool dark : {false, true}) {
        ExportCheckReview alert(readyReport());
        if (dark)
            alert.setPalette(darkPalette());
        alert.show();
        const QImage picture = alert.grab().toImage();
        EXPECT_GE(picture.width(), 620);
        EXPECT_TRUE(picture.save(SlideFixtures::artifactPath(dark ? QStringLiteral("export-check-dark.png")
                                                                  : QStringLiteral("export-check-light.png"))));
    }
}
