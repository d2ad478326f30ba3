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

} // namespace SheetForm

} // namespace Quillstar
