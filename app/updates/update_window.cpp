/*
 * Implements the updater's dialog as one reusable window whose content is swapped for each state.
 * Each show method records what a later button needs (the offered item, the saved file) and passes
 * a heading, a message, a busy flag and a button set to present, which rebuilds the buttons and
 * brings the window forward. Closing the window by any route goes through done, which forgets the
 * item and tells the controller to dismiss.
 */
#include "update_window.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace Quillstar {

namespace {

const QString title = QStringLiteral("Software Update");
const QString checkingHeading = QStringLiteral("Checking for updates…");
const QString upToDateHeading = QStringLiteral("You’re up to date!");
const QString upToDateMessage = QStringLiteral("Quillstar %1 is currently the newest version available.");
const QString updateHeading = QStringLiteral("A new version of Quillstar is available!");
const QString updateMessage = QStringLiteral("Quillstar %1 is now available — you have %2. Would you like to download it now?");
const QString downloadingHeading = QStringLiteral("Downloading Quillstar %1…");
const QString downloadedHeading = QStringLiteral("The update has been downloaded.");
const QString downloadedMessage = QStringLiteral(
    "Its signature was verified. “%1” is in your downloads folder: install it with your system’s software installer, then "
    "start Quillstar again.");
const QString errorHeading = QStringLiteral("Update Error");
const QString laterTitle = QStringLiteral("Remind Me Later");
const QString downloadTitle = QStringLiteral("Download Update");
const QString revealTitle = QStringLiteral("Show in File Manager");
const QString doneTitle = QStringLiteral("Done");

} // namespace

UpdateWindow::UpdateWindow(UpdateController& controller, QWidget* parent)
    : QDialog(parent), m_controller(controller), m_heading(new QLabel), m_message(new QLabel), m_progress(new QProgressBar),
      m_buttons(new QDialogButtonBox)
{
    setObjectName(QStringLiteral("updateWindow"));
    setWindowTitle(title);
    setMinimumWidth(440);

    auto* icon = new QLabel;
    // Shows the application's own icon at 64 by 64 pixels.
    icon->setPixmap(QApplication::windowIcon().pixmap(64, 64));
    icon->setAlignment(Qt::AlignTop);

    QFont headingFont = m_heading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.15);
    m_heading->setFont(headingFont);
    for (QLabel* label : {m_heading, m_message}) {
        // Plain text keeps version strings taken from the feed from being read as rich-text
        // markup.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
    }
    // A 0-to-0 range shows Qt's busy indicator instead of a percentage, since no progress figure
    // is given.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);

    auto* text = new QVBoxLayout;
    text->addWidget(m_heading);
    text->addWidget(m_message);
    text->addWidget(m_progress);
    text->addStretch();
    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    row->addLayout(text, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(m_buttons);
}

void UpdateWindow::done(int result)
{
    // Reject, Accept and Escape all arrive here, so each of them ends the controller's session the
    // same way after the window closes.
    QDialog::done(result);
    m_item.reset();
    m_controller.dismiss();
}

void UpdateWindow::present(const QString& heading, const QString& message, bool busy, Buttons buttons)
{
    m_heading->setText(heading);
    m_message->setText(message);
    // An empty message hides its label so no blank gap is left between heading and buttons.
    m_message->setVisible(!message.isEmpty());
    m_progress->setVisible(busy);
    // clear deletes the old buttons, which also drops the clicked handlers connected to them.
    m_buttons->clear();
    switch (buttons) {
    case Buttons::cancel:
        m_buttons->addButton(QDialogButtonBox::Cancel);
        break;
    case Buttons::ok:
        m_buttons->addButton(QDialogButtonBox::Ok)->setDefault(true);
        break;
    case Buttons::laterOrDownload: {
        m_buttons->addButton(laterTitle, QDialogButtonBox::RejectRole);
        auto* download = m_buttons->addButton(downloadTitle, QDialogButtonBox::AcceptRole);
        download->setDefault(true);
        connect(download, &QPushButton::clicked, this, [this] {
            // The guard is needed because m_item is set only by showUpdate and is cleared in done.
            if (m_item)
                m_controller.download(*m_item);
        });
        break;
    }
    case Buttons::revealOrDone: {
        auto* reveal = m_buttons->addButton(revealTitle, QDialogButtonBox::ActionRole);
        connect(reveal, &QPushButton::clicked, this, [this] {
            // Opens the folder that holds the file, not the file itself.
            QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(m_file).absolutePath()));
        });
        m_buttons->addButton(doneTitle, QDialogButtonBox::AcceptRole)->setDefault(true);
        break;
    }
    }
    // Accepting closes the window except for the download, which moves on.
    disconnect(m_buttons, nullptr, this, nullptr);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // For laterOrDownload, the Download button only calls the controller, which leaves the window
    // open for the next state.
    if (buttons != Buttons::laterOrDownload)
        connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    adjustSize();
    show();
    raise();
    activateWindow();
}

void UpdateWindow::showChecking()
{
    present(checkingHeading, {}, true, Buttons::cancel);
}

void UpdateWindow::showUpToDate(const QString& currentVersion)
{
    present(upToDateHeading, upToDateMessage.arg(currentVersion), false, Buttons::ok);
}

void UpdateWindow::showUpdate(const UpdateItem& item, const QString& currentVersion)
{
    // Stored before present so the Download handler can reach it.
    m_item = item;
    present(updateHeading, updateMessage.arg(item.displayVersion, currentVersion), false, Buttons::laterOrDownload);
}

void UpdateWindow::showDownloading(const UpdateItem& item)
{
    present(downloadingHeading.arg(item.displayVersion), {}, true, Buttons::cancel);
}

void UpdateWindow::showDownloaded(const QString& file)
{
    // Kept for the reveal button, which opens this file's folder.
    m_file = file;
    present(downloadedHeading, downloadedMessage.arg(QFileInfo(file).fileName()), false, Buttons::revealOrDone);
}

void UpdateWindow::showError(const UpdateError& error)
{
    present(errorHeading, error.message(), false, Buttons::ok);
}

} // namespace Quillstar
