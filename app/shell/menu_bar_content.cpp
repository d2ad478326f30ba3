/*
 * Builds the tray menu; `refresh` sets the update entry's text and enabled state once at
 * construction and again whenever the update host's checking ability or available version changes.
 */
#include "menu_bar_content.h"

#include "updates/updates.h"

namespace Quillstar {

MenuBarContent::MenuBarContent(Updates& updates, std::function<void()> openWindow, std::function<void()> quit, QWidget* parent)
    : QMenu(QStringLiteral("Quillstar"), parent), m_updates(updates)
{
    setObjectName(QStringLiteral("menuBarContent"));
    addAction(QStringLiteral("Open Quillstar"), this, std::move(openWindow));
    addSeparator();
    // Starts with no text; `refresh` below fills it in.
    m_update = addAction(QString(), &updates, &Updates::checkNow);
    addAction(QStringLiteral("Quit Quillstar"), this, std::move(quit));

    connect(&updates, &Updates::canCheckChanged, this, &MenuBarContent::refresh);
    connect(&updates, &Updates::availableVersionChanged, this, &MenuBarContent::refresh);
    refresh();
}

QString MenuBarContent::updateTitle(const std::optional<QString>& availableVersion)
{
    return availableVersion ? QStringLiteral("Update Available: ") + *availableVersion + QStringLiteral("…")
                            : QStringLiteral("Check for Updates…");
}

void MenuBarContent::refresh()
{
    // The version is the feed's text: shown as written, never as a mnemonic.
    m_update->setText(updateTitle(m_updates.availableVersion()).replace(u'&', QStringLiteral("&&")));
    m_update->setEnabled(m_updates.canCheck());
}

} // namespace Quillstar
