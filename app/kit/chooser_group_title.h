#pragma once

#include <QString>

class QComboBox;
class QStandardItem;

namespace Quillstar {

// Group titles in a chooser's list: rows that name the entries below them.
// They can never be chosen, yet they are headings to read, not greyed-out
// entries, so they are drawn in the secondary text colour of the palette in
// effect (light or dark) instead of the disabled one.
namespace ChooserGroupTitle {

// A title row for the chooser's model.
QStandardItem* item(const QString& title);
// Draws the chooser's title rows as headings; its other rows stay as the
// style draws them.
void install(QComboBox* chooser);

} // namespace ChooserGroupTitle

} // namespace Quillstar
