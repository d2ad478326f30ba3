#pragma once

class QString;
class QVBoxLayout;
class QWidget;

namespace Quillstar {

// The form of the workspace's editing sheets: a scrolling column of grouped
// sections whose fields take the width their labels leave (the kit's
// fixed-width rows would cut the long texts these sheets hold).
namespace SheetForm {

// Adds a scrolling page to `content` and returns the column its sections go in.
QVBoxLayout* scrollingColumn(QVBoxLayout* content);
// A row of a section: the label, then the field; the label names the field.
QWidget* labelledField(const QString& label, QWidget* field);
// The same for a chooser, which keeps the width of its longest choice.
QWidget* labelledChoice(const QString& label, QWidget* chooser);

} // namespace SheetForm

} // namespace Quillstar
