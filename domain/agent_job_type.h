/*
 * Lists the AI job kinds, declares their display labels and pairs each kind with a JSON text; the
 * table's texts repeat the enumerators' own names.
 */
#pragma once

#include "core/all_cases.h"
#include "core/json_codec.h"

#include <QString>
#include <array>
#include <utility>

namespace QSCore {

// The kinds of AI job. The application's research, plan and post-ideas
// requests are `findGrowthIdeas` and its connection test is `refineIdea`; the
// other kinds belong to the shared library's own jobs.
enum class AgentJobType {
    // Values count from 0 in declaration order, so refineIdea, the default kind of an AgentJob, is
    // 10 and findGrowthIdeas is 17.
    draftGoalAndProfile,
    researchGoal,
    scanChanges,
    proposeRecommendations,
    writeDesignBrief,
    reExplore,
    groupReviews,
    reviewExperience,
    portfolioDigest,
    findCompetitors,
    refineIdea,
    defineNiche,
    mapSegments,
    exploreSegment,
    writeOpportunityBrief,
    findSharedOpportunities,
    reviewStorefront,
    findGrowthIdeas,
    buildInventory,
    updateInventory,
    auditRecommendations,
};

// Overloads the displayName of AIProvider in the same namespace; the argument's type picks the
// function.
QString displayName(AgentJobType type);

} // namespace QSCore

template <>
struct QSCore::Json::EnumText<QSCore::AgentJobType> {
    using T = QSCore::AgentJobType;
    // All 21 kinds appear once, each with its exact enumerator name, so renaming a kind in the
    // enum and renaming its text here are separate steps; a kind added above has no text until a
    // pair is added here.
    static constexpr std::pair<T, const char*> items[] = {
        {T::draftGoalAndProfile, "draftGoalAndProfile"},
        {T::researchGoal, "researchGoal"},
        {T::scanChanges, "scanChanges"},
        {T::proposeRecommendations, "proposeRecommendations"},
        {T::writeDesignBrief, "writeDesignBrief"},
        {T::reExplore, "reExplore"},
        {T::groupReviews, "groupReviews"},
        {T::reviewExperience, "reviewExperience"},
        {T::portfolioDigest, "portfolioDigest"},
        {T::findCompetitors, "findCompetitors"},
        {T::refineIdea, "refineIdea"},
        {T::defineNiche, "defineNiche"},
        {T::mapSegments, "mapSegments"},
        {T::exploreSegment, "exploreSegment"},
        {T::writeOpportunityBrief, "writeOpportunityBrief"},
        {T::findSharedOpportunities, "findSharedOpportunities"},
        {T::reviewStorefront, "reviewStorefront"},
        {T::findGrowthIdeas, "findGrowthIdeas"},
        {T::buildInventory, "buildInventory"},
        {T::updateInventory, "updateInventory"},
        {T::auditRecommendations, "auditRecommendations"},
    };
};
