#pragma once

#include "card.h"

namespace Quillstar {

// A figure with its symbol and title, in a card.
class StatTile : public Card {
    Q_OBJECT

public:
    StatTile(const QString& title, int value, const QString& symbol, QWidget* parent = nullptr);

    const QString& title() const { return m_title; }
    int value() const { return m_value; }
    QString valueText() const;

private:
    QString m_title;
    int m_value;
};

} // namespace Quillstar
