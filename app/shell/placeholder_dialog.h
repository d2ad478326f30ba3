#pragma once

#include <QDialog>

namespace Quillstar {

// Stands where a sheet that is not part of this version would be: the
// sheet's title, one sentence saying so, and "Close".
class PlaceholderDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr auto closeTitle = "Close";

    PlaceholderDialog(const QString& objectName, const QString& title, const QString& note, QWidget* parent = nullptr);

    QString note() const { return m_note; }

private:
    QString m_note;
};

} // namespace Quillstar
