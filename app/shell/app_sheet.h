#pragma once

#include "data/growth_action.h"
#include "data/product.h"
#include "research/research_finding.h"

#include <QList>
#include <QString>
#include <variant>

namespace Quillstar {

// A sheet of the main window together with its subject. Two sheets with the
// same `id` are the same sheet to the presenter: another id replaces the open
// sheet, the same id updates it in place.
class AppSheet {
public:
    enum class Kind { product, action, finding, importing, schedule, sendToTessaryn, post };

    static AppSheet product(Product product) { return {Kind::product, std::move(product)}; }
    static AppSheet action(GrowthAction action) { return {Kind::action, std::move(action)}; }
    static AppSheet finding(ResearchFinding finding) { return {Kind::finding, std::move(finding)}; }
    static AppSheet importing(QList<Product> candidates) { return {Kind::importing, std::move(candidates)}; }
    static AppSheet schedule(Product product) { return {Kind::schedule, std::move(product)}; }
    static AppSheet sendToTessaryn(GrowthAction action) { return {Kind::sendToTessaryn, std::move(action)}; }
    static AppSheet post(GrowthAction action) { return {Kind::post, std::move(action)}; }

    Kind kind() const { return m_kind; }
    // "product-", "action-", "finding-", "schedule-", "tessaryn-" or "post-"
    // followed by the subject's id; "import" for the import sheet.
    QString id() const;

    // The subject; only the accessor that matches the kind may be called.
    const Product& productSubject() const { return std::get<Product>(m_subject); } // product, schedule
    const GrowthAction& actionSubject() const { return std::get<GrowthAction>(m_subject); } // action, sendToTessaryn, post
    const ResearchFinding& findingSubject() const { return std::get<ResearchFinding>(m_subject); }
    const QList<Product>& candidates() const { return std::get<QList<Product>>(m_subject); }

    bool operator==(const AppSheet&) const = default;

private:
    using Subject = std::variant<Product, GrowthAction, ResearchFinding, QList<Product>>;
    AppSheet(Kind kind, Subject subject) : m_kind(kind), m_subject(std::move(subject)) {}

    Kind m_kind;
    Subject m_subject;
};

} // namespace Quillstar
