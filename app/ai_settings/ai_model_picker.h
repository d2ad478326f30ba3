#pragma once

#include "ai_settings/ai_model_picker_model.h"

#include <QPointer>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace Quillstar {

class ActivityIndicator;
class FormRow;
class TextLabel;

// The model chooser of one connection, as rows of the AI settings form: the
// model list (or a name field when there is no list), the name field of
// "Other…", the refresh button with its note, and the Claude plan caption.
// It fetches the list the first time it is shown.
class AIModelPicker : public QWidget {
    Q_OBJECT

public:
    explicit AIModelPicker(AIModelPickerModel* model, QWidget* parent = nullptr);

    AIModelPickerModel* model() const { return m_model; }
    QComboBox* list() const { return m_list; }
    QLineEdit* modelField() const { return m_field; }
    QLineEdit* nameField() const { return m_nameField; }
    QPushButton* refreshButton() const { return m_refresh; }
    TextLabel* noteLabel() const { return m_note; }
    TextLabel* captionLabel() const { return m_caption; }
    ActivityIndicator* progress() const { return m_progress; }

    // Shows the model's state (and the form's model text).
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fillList();

    QPointer<AIModelPickerModel> m_model;
    QComboBox* m_list;
    QLineEdit* m_field;
    QLineEdit* m_nameField;
    ActivityIndicator* m_progress;
    QPushButton* m_refresh;
    TextLabel* m_note;
    TextLabel* m_caption;
    FormRow* m_nameRow;
    FormRow* m_captionRow;
    QWidget* m_modelControl;
    bool m_loadedOnce = false;
};

} // namespace Quillstar
