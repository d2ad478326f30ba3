/*
 * Checks a segmented picker built with addSegment. A click checks one segment alone, the button
 * group's idClicked signal reports that segment's id, and the segments keep their positions. In
 * both light and dark appearances, the chosen tile's fill differs clearly in lightness from
 * another tile's fill.
 */
#include "kit/segmented_picker.h"

#include "shell/appearance.h"

#include <QButtonGroup>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Quillstar;

TEST(SegmentedPicker, AClickChoosesOneSegmentWithoutMovingTheOthers)
{
    SegmentedPicker picker;
    // The second argument is the id that idClicked reports; 7 is expected below.
    QAbstractButton* plan = picker.addSegment(QStringLiteral("Plan"), 4);
    QAbstractButton* channels = picker.addSegment(QStringLiteral("Channels"), 7);
    plan->setChecked(true);
    picker.show();
    QCoreApplication::processEvents();
    // Geometry is read after the first layout, so any shift caused by the heavier label shows up
    // in the comparison.
    const int planWidth = plan->width();
    const int channelsLeft = channels->x();
    QSignalSpy clicked(picker.group(), &QButtonGroup::idClicked);

    QTest::mouseClick(channels, Qt::LeftButton);

    EXPECT_TRUE(channels->isChecked());
    EXPECT_FALSE(plan->isChecked());
    ASSERT_EQ(clicked.size(), 1);
    // front() is the first emission, and its first argument is the clicked id.
    EXPECT_EQ(clicked.front().front().toInt(), 7);
    // The chosen label is drawn heavier, but the segments keep their places.
    QCoreApplication::processEvents();
    EXPECT_EQ(plan->width(), planWidth);
    EXPECT_EQ(channels->x(), channelsLeft);
}

TEST(SegmentedPicker, TheChosenSegmentStandsOutInLightAndDark)
{
    SegmentedPicker picker;
    QAbstractButton* chosen = picker.addSegment(QStringLiteral("Plan"));
    QAbstractButton* other = picker.addSegment(QStringLiteral("Details"));
    chosen->setChecked(true);
    picker.show();
    for (const Appearance::Mode mode : {Appearance::Mode::light, Appearance::Mode::dark}) {
        Appearance::apply(mode);
        QCoreApplication::processEvents();
        // grab renders the picker into a pixmap, so the sampled colours are what is actually
        // painted in the current mode.
        const QImage picture = picker.grab().toImage();
        // A point inside each tile, clear of its label.
        const QColor chosenFill = picture.pixelColor(chosen->geometry().left() + 5, chosen->geometry().center().y());
        const QColor otherFill = picture.pixelColor(other->geometry().left() + 5, other->geometry().center().y());
        // Lightness runs from 0 to 255, and the two fills must differ by more than 30.
        EXPECT_GT(std::abs(chosenFill.lightness() - otherFill.lightness()), 30) << int(mode);
    }
    // Restores the light appearance so later tests start from it.
    Appearance::apply(Appearance::Mode::light);
}
