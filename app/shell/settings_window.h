#pragma once

#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QStackedWidget;

namespace Quillstar {

class DataSettingsView;
class ProductStore;
class UserDefaults;

// The settings window: the AI tab (the connection form, when given) and the
// Data tab, chosen in a row of tab buttons at the top. The tab chosen last is
// remembered in the user's settings.
class SettingsWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr auto tabKey = "settings.tab";
    static constexpr auto aiTag = "ai";
    static constexpr auto dataTag = "data";
    static constexpr auto aiTitle = "AI";
    static constexpr auto dataTitle = "Data";
    static constexpr auto windowTitle = "Settings";
    static constexpr int width = 560;
    static constexpr int minimumHeight = 500;

    // `aiTab` is the AI connection form; without it the window has only the Data tab.
    SettingsWindow(ProductStore& products, UserDefaults& defaults, QWidget* aiTab = nullptr, QWidget* parent = nullptr);

    DataSettingsView* dataTab() const { return m_data; }
    // The tags of the tabs, in order, and the tag of the tab shown.
    QStringList tags() const;
    QString currentTag() const;
    // The tab button with that tag, as the user clicks it.
    QAbstractButton* tabButton(const QString& tag) const;

    // Shows the tab chosen last and brings the window forward.
    void present();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void addTab(QWidget* page, const QString& symbol, const QString& title, const QString& tag);
    void showTab(const QString& tag);
    void showStoredTab();

    UserDefaults& m_defaults;
    QButtonGroup* m_buttons;
    QStackedWidget* m_pages;
    DataSettingsView* m_data;
};

} // namespace Quillstar
