#pragma once

#include <QLocale>
#include <QString>

namespace Quillstar {

namespace CurrencyText {

// An amount of US dollars as the user's locale writes money: "$3.50" in the
// United States, "3,50 $" in Germany, "US$3.50" in Britain.
QString usd(double amount, const QLocale& locale = QLocale());

} // namespace CurrencyText

} // namespace Quillstar
