#pragma once

#include "core/date.h"
#include "data/growth_action.h"
#include "data/product.h"
#include "measurements/measurement_data.h"
#include "research/research_finding.h"

#include <QLocale>
#include <QString>
#include <QTimeZone>
#include <functional>
#include <optional>

namespace Quillstar {

class ActionStore;
class MeasurementStore;
class ProductStore;
class ResearchStore;

// A readable Markdown document of all work, for the user to keep or share.
namespace WorkReport {

inline constexpr auto panelTitle = "Export Report";
inline constexpr auto defaultFileName = "Quillstar report.md";

// The report of the products, in the order given, with their details,
// goals with their latest progress, open and completed actions, channels by
// status and results entered by hand. Dates, numbers and percents are
// written for `locale`, days as they fall in `timeZone`. Never fails.
QString markdown(const QList<Product>& products, const QList<GrowthAction>& actions,
                 const QList<ResearchFinding>& findings, const MeasurementData& measurements, QSCore::Date date,
                 const QLocale& locale, const QTimeZone& timeZone);

// Asked for the place to save the report; nothing when the user cancels.
using ChooseLocation = std::function<std::optional<QString>()>;

// Asks where to save the text and writes it there as UTF-8, atomically,
// replacing a file that is there. Returns the sentence to show on failure,
// nothing on success or when the user cancels.
std::optional<QString> save(const QString& text, const ChooseLocation& chooseLocation);

// The "Export Report…" command: the report of the stores as they are now, in
// the user's locale and time zone, saved where the user chooses. Returns the
// sentence to show on failure, nothing on success or when the user cancels.
std::optional<QString> exportReport(const ProductStore& products, const ActionStore& actions,
                                    const ResearchStore& research, const MeasurementStore& measurements,
                                    const ChooseLocation& chooseLocation, QSCore::Date now = QSCore::Date::now(),
                                    const QLocale& locale = QLocale(),
                                    const QTimeZone& timeZone = QTimeZone::systemTimeZone());

} // namespace WorkReport

} // namespace Quillstar
