#pragma once

class QString;
class QWidget;

namespace Quillstar {

// A form row whose field takes the width the label leaves: the product and
// channel editors hold long texts that the kit's fixed-width rows would cut.
QWidget* labelledField(const QString& label, QWidget* field);

} // namespace Quillstar
