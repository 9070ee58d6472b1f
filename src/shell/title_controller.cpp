/*
 * Finds four tagged widgets on the title page the first time the page is shown, then lets a frame
 * step copy three stored flags onto three of them. Show and SetLegalVisible store flags that take
 * effect when UpdateVisibility next runs; the status text alone is written straight away. The
 * badge is settled once, during initialisation. Callers must set their flags after initialisation,
 * because it resets all three.
 */
#include "shell/title_controller.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>

#include "platform/frame_loop.h"
#include "platform/scene.h"
#include "shell/new_wizard.h"

namespace quorvane {
namespace {

template <class T>
T* As(QWidget& element) {
    auto* typed = qobject_cast<T*>(&element);
    if (typed == nullptr) {
        throw SceneLookupError(
            "The element tagged \"TitleScreen\" named \"" + element.objectName() + "\" is a " +
            element.metaObject()->className() + ", not a " + T::staticMetaObject.className());
    }
    return typed;
}

void RequireFound(const QObject* found, const char* name) {
    if (found == nullptr) {
        throw SceneLookupError(QString("No element tagged \"TitleScreen\" named \"") + name +
                               "\" on the title page");
    }
}

}  // namespace

TitleController::TitleController(QWidget& page, FrameLoop& loop, NewWizard& wizard)
    : QObject(&page), page_(page), wizard_(wizard) {
    setObjectName("TitleController");
    page.installEventFilter(this);
    (void)loop.AddFrameStep(page, [this] {
        // UpdateVisibility uses the widget pointers unchecked, and they are null until
        // initialisation has found the elements.
        if (initialised_) {
            UpdateVisibility();
        }
    });
}

bool TitleController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &page_ && event->type() == QEvent::Show && !initialised_) {
        Initialise();
    }
    // False lets the page go on to handle its own show event.
    return false;
}

void TitleController::Initialise() {
    if (initialised_) {
        return;
    }
    showStatus_ = false;
    showLegal_ = false;
    showResume_ = false;
    FindTaggedElements();
    QWidget& badge = FindByPath(*achievements_, "New");
    if (!wizard_.IsFirstTime(NewFeature::ACHIEVEMENTS)) {
        badge.hide();
    }
    // Set only after the look-ups have succeeded, so a throw leaves the frame step idle and a
    // later call free to start over.
    initialised_ = true;
    UpdateVisibility();
}

void TitleController::FindTaggedElements() {
    // Elements with other names are skipped, and when two share a name the later one in the list
    // wins.
    for (QWidget* element : FindAllByTag(page_, "TitleScreen")) {
        const QString name = element->objectName();
        if (name == "Resume") {
            resumeButton_ = As<QAbstractButton>(*element);
        } else if (name == "Status") {
            statusText_ = As<QLabel>(*element);
        } else if (name == "Legal") {
            legalButton_ = As<QAbstractButton>(*element);
        } else if (name == "Achievements") {
            achievements_ = element;
        }
    }
    RequireFound(resumeButton_, "Resume");
    RequireFound(statusText_, "Status");
    RequireFound(legalButton_, "Legal");
    RequireFound(achievements_, "Achievements");
}

void TitleController::Show(bool showResume, const std::optional<QString>& status) {
    showResume_ = showResume;
    showStatus_ = status.has_value();
    // Before initialisation there is no label yet, so the text is dropped.
    if (statusText_ != nullptr) {
        statusText_->setText(status.value_or(QString()));
    }
}

void TitleController::SetLegalVisible(bool showLegal) {
    showLegal_ = showLegal;
}

void TitleController::UpdateVisibility() {
    statusText_->setVisible(showStatus_);
    resumeButton_->setVisible(showResume_);
    legalButton_->setVisible(showLegal_);
}

}  // namespace quorvane
