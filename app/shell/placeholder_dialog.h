#pragma once

#include <QDialog>

namespace Quillstar {

// Stands where a sheet of the application will be: its title, one line
// about it, and a button to close it.
class PlaceholderDialog : public QDialog {
    Q_OBJECT

public:
    PlaceholderDialog(const QString& objectName, const QString& title, const QString& note, QWidget* parent = nullptr);
};

} // namespace Quillstar
