#pragma once

#include "payload.h"

#include "data/growth_action.h"
#include "data/product.h"

#include <QList>
#include <QString>
#include <variant>

namespace Quillstar {

// A sheet of the main window together with its subject. Two sheets with the
// same `id` are the same sheet to the presenter: another id replaces the open
// sheet, the same id updates it in place. A subject of a subsystem's own
// record type travels as a payload that only that subsystem opens (a
// finding: `FindingSheet` in research).
class AppSheet {
public:
    enum class Kind { product, action, finding, importing, schedule, sendToTessaryn, post };

    static AppSheet product(Product product) { return {Kind::product, std::move(product)}; }
    static AppSheet action(GrowthAction action) { return {Kind::action, std::move(action)}; }
    // A sheet whose subject is a subsystem's record, named in the id by `subjectID`.
    static AppSheet of(Kind kind, const QUuid& subjectID, Payload subject) { return {kind, Keyed{subjectID, std::move(subject)}}; }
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
    const Payload& payload() const { return std::get<Keyed>(m_subject).subject; } // finding
    const QList<Product>& candidates() const { return std::get<QList<Product>>(m_subject); }

    bool operator==(const AppSheet&) const = default;

private:
    struct Keyed {
        QUuid id;
        Payload subject;
        bool operator==(const Keyed&) const = default;
    };
    using Subject = std::variant<Product, GrowthAction, Keyed, QList<Product>>;
    AppSheet(Kind kind, Subject subject) : m_kind(kind), m_subject(std::move(subject)) {}

    Kind m_kind;
    Subject m_subject;
};

} // namespace Quillstar
