/*
 * Looks up the factory registered for a screen or sheet kind and builds its widget with the shared
 * environment. A kind with no registered factory ends the program through `qFatal`, so every kind
 * must be registered before it is shown.
 */
#include "view_table.h"

#include <QtGlobal>

namespace Quillstar {

QWidget* ViewTable::screen(Screen kind, const AppEnvironment& environment, const std::optional<QUuid>& productID,
    QWidget* parent) const
{
    const auto factory = screens.find(kind);
    if (factory == screens.end())
        qFatal("No view is registered for screen %d", int(kind));
    // The factory receives the environment, the optional product id and the parent that the caller
    // passed in.
    return factory->second(environment, productID, parent);
}

QDialog* ViewTable::sheet(const AppEnvironment& environment, const AppSheet& sheet, QWidget* parent) const
{
    const auto factory = sheets.find(sheet.kind());
    if (factory == sheets.end())
        qFatal("No view is registered for sheet %d", int(sheet.kind()));
    // The whole sheet is handed over, so the factory can read the subject that matches its kind.
    return factory->second(environment, sheet, parent);
}

} // namespace Quillstar
