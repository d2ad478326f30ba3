/*
 * Maps each AI job kind to the short English label shown for it.
 */
#include "agent_job_type.h"

namespace QSCore {

QString displayName(AgentJobType type)
{
    // Every enumerator has its own case, so the empty string after the switch comes back only for
    // a value outside the enum, such as one cast from an out-of-range int, or for a kind added
    // without a case.
    switch (type) {
    case AgentJobType::draftGoalAndProfile: return QStringLiteral("Draft goal and profile");
    case AgentJobType::researchGoal: return QStringLiteral("Research against the goal");
    case AgentJobType::scanChanges: return QStringLiteral("Scan for changes");
    case AgentJobType::proposeRecommendations: return QStringLiteral("Write recommendations");
    case AgentJobType::writeDesignBrief: return QStringLiteral("Write design brief");
    case AgentJobType::reExplore: return QStringLiteral("Re-explore parked idea");
    case AgentJobType::groupReviews: return QStringLiteral("Group user feedback");
    case AgentJobType::reviewExperience: return QStringLiteral("Review an experience");
    case AgentJobType::portfolioDigest: return QStringLiteral("Portfolio Digest");
    case AgentJobType::findCompetitors: return QStringLiteral("Find competitors");
    // refineIdea also stands for the application's connection test, so that job carries this label
    // too.
    case AgentJobType::refineIdea: return QStringLiteral("Refine or adjust an idea");
    case AgentJobType::defineNiche: return QStringLiteral("Define a niche");
    case AgentJobType::mapSegments: return QStringLiteral("Map market segments");
    case AgentJobType::exploreSegment: return QStringLiteral("Find opportunities");
    case AgentJobType::writeOpportunityBrief: return QStringLiteral("Write opportunity brief");
    case AgentJobType::findSharedOpportunities: return QStringLiteral("Look across the portfolio");
    case AgentJobType::reviewStorefront: return QStringLiteral("Review storefront");
    // The application's research, plan and post-ideas requests all share this one kind, so all
    // three are labelled "Find growth ideas".
    case AgentJobType::findGrowthIdeas: return QStringLiteral("Find growth ideas");
    case AgentJobType::buildInventory: return QStringLiteral("Build knowledge base");
    case AgentJobType::updateInventory: return QStringLiteral("Update knowledge base from changes");
    case AgentJobType::auditRecommendations: return QStringLiteral("Check ideas against inventory");
    }
    return {};
}

} // namespace QSCore
