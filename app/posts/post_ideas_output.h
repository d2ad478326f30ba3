#pragma once

#include "agents/agent_result.h"
#include "data/post_concept.h"
#include "data/product.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace Quillstar::PostIdeas {

// The AI's answer to a post-ideas request, exactly in the shape its schema
// asks for. Read strictly: every key is required, and a missing key, a null
// or a value of the wrong type fails the whole answer; other keys are
// ignored. Never written.
struct Output {
    struct Text {
        QString headline;
        QString emphasis;
        QString body;

        bool operator==(const Text&) const = default;
        static constexpr const char* jsonName = "PostIdeas.Output.Text";
        static void fields(auto& f, auto& r)
        {
            f("headline", r.headline);
            f("emphasis", r.emphasis);
            f("body", r.body);
        }
    };

    struct Slide {
        QString headline;
        QString emphasis;
        QString body;
        qint64 rank = 0;
        QString imageIdea;
        bool useScreenshot = false;

        bool operator==(const Slide&) const = default;
        static constexpr const char* jsonName = "PostIdeas.Output.Slide";
        static void fields(auto& f, auto& r)
        {
            f("headline", r.headline);
            f("emphasis", r.emphasis);
            f("body", r.body);
            f("rank", r.rank);
            f("imageIdea", r.imageIdea);
            f("useScreenshot", r.useScreenshot);
        }
    };

    // One platform's caption and title.
    struct Caption {
        QString platform;
        QString caption;
        QString title;

        bool operator==(const Caption&) const = default;
        static constexpr const char* jsonName = "PostIdeas.Output.Caption";
        static void fields(auto& f, auto& r)
        {
            f("platform", r.platform);
            f("caption", r.caption);
            f("title", r.title);
        }
    };

    struct Concept {
        QString angle; // the angle id the AI chose
        QString title;
        QString whyItWorks;
        QList<QString> bestPlatforms;
        QString style;
        Text hook;
        QList<Slide> slides;
        Text summary;
        Text callToAction;
        QString caption;
        QList<Caption> captions;
        QString firstComment;
        QList<QString> engagementTips;
        QList<QString> evidence;

        // The idea as the studio keeps it, with every value checked: texts
        // trimmed, slides without a headline dropped and the rest capped at
        // 8 and ranked 1 to n, an emphasis kept only when its headline holds
        // it, platforms and the style mapped onto the program's own tables,
        // captions fitted and titles shortened for their platforms, at most
        // 4 tips. Nothing when the idea has no hook headline or no usable slide.
        std::optional<PostConcept> postConcept(const Product& product) const;

        bool operator==(const Concept&) const = default;
        static constexpr const char* jsonName = "PostIdeas.Output.Concept";
        static void fields(auto& f, auto& r)
        {
            f("angle", r.angle);
            f("title", r.title);
            f("whyItWorks", r.whyItWorks);
            f("bestPlatforms", r.bestPlatforms);
            f("style", r.style);
            f("hook", r.hook);
            f("slides", r.slides);
            f("summary", r.summary);
            f("callToAction", r.callToAction);
            f("caption", r.caption);
            f("captions", r.captions);
            f("firstComment", r.firstComment);
            f("engagementTips", r.engagementTips);
            f("evidence", r.evidence);
        }
    };

    QList<Concept> concepts;

    // The answer read from the JSON object a provider returned; a failure
    // says which key could not be read.
    static QSAgents::AgentResult<Output> decode(const QByteArray& json);

    bool operator==(const Output&) const = default;
    static constexpr const char* jsonName = "PostIdeas.Output";
    static void fields(auto& f, auto& r) { f("concepts", r.concepts); }
};

// Most slides kept of one idea (the request asks for four to six) and most
// engagement tips (it asks for two or three).
inline constexpr qsizetype maxSlides = 8;
inline constexpr qsizetype maxEngagementTips = 4;

} // namespace Quillstar::PostIdeas
