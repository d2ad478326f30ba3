#pragma once

// Sheets opened on the sample records, their callbacks doing nothing, for
// tests that go through every sheet.

#include "research/plan_review_view.h"
#include "workspace/action_editor.h"
#include "workspace/finding_editor.h"

#include "tests/support/sample_records.h"

#include <functional>
#include <memory>

namespace SampleSheets {

inline std::unique_ptr<Quillstar::ActionEditor> actionEditor(const Quillstar::Product& product)
{
    Quillstar::ActionEditor::Arguments arguments;
    arguments.action = Samples::action(product.id, QStringLiteral("Answer questions"));
    arguments.deleteAction = [] {};
    arguments.save = [](const Quillstar::GrowthAction&) {};
    arguments.openCampaignLink = [](QWidget*, const QString&, const QString&, std::function<void(QString)>) {};
    return std::make_unique<Quillstar::ActionEditor>(std::move(arguments));
}

inline std::unique_ptr<Quillstar::FindingEditor> findingEditor(const Quillstar::Product& product)
{
    return std::make_unique<Quillstar::FindingEditor>(Samples::finding(product.id, QStringLiteral("Forum")), false, [] {},
                                                      [](const Quillstar::ResearchFinding&) {});
}

// A plan of one proposal.
inline std::unique_ptr<Quillstar::PlanReviewView> planReview(const Quillstar::Product& product)
{
    const Quillstar::PlanPreview preview{QUuid::createUuid(), product.id, {Samples::action(product.id, QStringLiteral("Post a guide"))}};
    return std::make_unique<Quillstar::PlanReviewView>(preview, [](const QList<Quillstar::GrowthAction>&) { return true; });
}

} // namespace SampleSheets
