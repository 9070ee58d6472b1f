/*
 * Tap turns away a hidden widget first, because QTest would click it all the same, then sends the
 * click to the point TapPoint picks from the widget's type and style.
 */
#include "support/tap.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

namespace quorvane {
namespace {

// Where a person would put a finger on the widget.
QPoint TapPoint(QWidget& widget) {
    QStyle::SubElement indicator = QStyle::SE_CheckBoxIndicator;
    // A stretched check box or radio button can be far wider than its label, and a click in its
    // centre may then miss the part that reacts.
    if (qobject_cast<QRadioButton*>(&widget) != nullptr) {
        indicator = QStyle::SE_RadioButtonIndicator;
    } else if (qobject_cast<QCheckBox*>(&widget) == nullptr) {
        return widget.rect().center();
    }
    QStyleOptionButton option;
    option.initFrom(&widget);
    return widget.style()->subElementRect(indicator, &option, &widget).center();
}

}  // namespace

bool Tap(QWidget& widget) {
    if (!widget.isVisible()) {
        ADD_FAILURE() << "Tapped a widget that is not shown: \""
                      << widget.objectName().toStdString() << "\" ("
                      << widget.metaObject()->className() << ")";
        return false;
    }
    QTest::mouseClick(&widget, Qt::LeftButton, Qt::NoModifier, TapPoint(widget));
    return true;
}

}  // namespace quorvane
