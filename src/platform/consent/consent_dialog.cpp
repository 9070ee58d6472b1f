/*
 * Shows consent choices in a panel over a dimmed host widget and reports them when it closes. The
 * constructor builds the sections in content order and records their controls, which FocusChain
 * later uses to keep keyboard focus inside. FitToHost sizes everything from the host, on show and
 * on each host resize. Done and Escape both end in Close, which emits the toggle values once and
 * schedules deletion.
 */
#include "platform/consent/consent_dialog.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace quorvane {
namespace {

// The layout is drawn for a window of this width; larger and smaller windows scale from it.
constexpr double kReferenceWidth = 480.0;
// The smaller of the width and height ratios sets the scale, so both dimensions count.
constexpr double kReferenceHeight = 640.0;
// With the base size of 10 points, these bounds keep body text between 8 and 18 points.
constexpr double kMinScale = 0.8;
constexpr double kMaxScale = 1.8;
constexpr double kBasePointSize = 10.0;

// Sets only the weight. The size stays unset and is inherited, so these titles follow the scaled
// font from FitToHost.
QFont BoldOnly() {
    QFont font;
    font.setBold(true);
    return font;
}

QLabel* WrappedLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    // Markup characters in the text are shown as they are, not interpreted.
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

ConsentDialog::ConsentDialog(const ConsentDialogContent& content,
                             const QHash<QString, bool>& toggleValues, QWidget& host)
    : QWidget(&host), host_(host) {
    setObjectName("ConsentDialog");
    setAccessibleName(content.heading);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFocusPolicy(Qt::NoFocus);

    panel_ = new QFrame(this);
    panel_->setObjectName("ConsentPanel");
    panel_->setStyleSheet(
        "#ConsentPanel { background: #fbfaf6; border-radius: 10px; }"
        "QPushButton[link=\"true\"] { text-align: left; border: none; color: #1f5fa8;"
        " text-decoration: underline; padding: 2px; }"
        "QPushButton[link=\"true\"]:focus { background: #dde8f5; }");
    auto* panelLayout = new QVBoxLayout(panel_);

    heading_ = WrappedLabel(content.heading, panel_);
    heading_->setObjectName("ConsentHeading");
    panelLayout->addWidget(heading_);

    body_ = new QWidget;
    sections_ = new QVBoxLayout(body_);
    sections_->setContentsMargins(0, 0, 0, 0);
    for (const ConsentSection& section : content.sections) {
        if (const auto* toggle = std::get_if<ConsentToggleSection>(&section)) {
            // A value passed in for this identifier wins over the section's own initial value.
            AddToggleSection(*toggle, toggleValues.value(toggle->identifier, toggle->initialValue));
        } else {
            AddButtonSection(std::get<ConsentButtonSection>(section));
        }
    }
    AddLinks(content.links);
    // Takes up spare height, so the sections stay together at the top.
    sections_->addStretch(1);

    scroll_ = new QScrollArea(panel_);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setWidget(body_);
    // The panel's colour shows through the scrolling part.
    scroll_->viewport()->setAutoFillBackground(false);
    // Has to follow setWidget(), which turns the automatic background on.
    body_->setAutoFillBackground(false);
    panelLayout->addWidget(scroll_, 1);

    done_ = new QPushButton(tr("Done"), panel_);
    done_->setObjectName("Done");
    done_->setAccessibleName("Done");
    done_->setDefault(true);
    connect(done_, &QPushButton::clicked, this, &ConsentDialog::Close);
    panelLayout->addWidget(done_, 0, Qt::AlignRight);

    // A child widget does not follow its parent's size by itself; eventFilter catches the host's
    // resizes.
    host_.installEventFilter(this);
    FitToHost();
}

ConsentDialog::~ConsentDialog() {
    host_.removeEventFilter(this);
}

void ConsentDialog::AddTitleAndDescription(const QString& title, const QString& description) {
    auto* titleLabel = WrappedLabel(title, nullptr);
    titleLabel->setFont(BoldOnly());
    sections_->addWidget(titleLabel);
    sections_->addWidget(WrappedLabel(description, nullptr));
}

void ConsentDialog::AddToggleSection(const ConsentToggleSection& section, bool value) {
    auto* toggle = new QCheckBox(section.title);
    toggle->setObjectName(section.identifier);
    toggle->setAccessibleName(section.title);
    toggle->setAccessibleDescription(section.description);
    toggle->setFont(BoldOnly());
    toggle->setChecked(value);
    toggle->setFocusPolicy(Qt::StrongFocus);
    sections_->addWidget(toggle);
    sections_->addWidget(WrappedLabel(section.description, nullptr));
    sections_->addSpacing(12);
    // Identifiers must be distinct: a repeated one would replace the earlier checkbox in this
    // lookup, and ToggleValues would miss it. toggleOrder_ keeps the layout order for the focus
    // chain.
    toggles_.insert(section.identifier, toggle);
    toggleOrder_.append(toggle);
}

void ConsentDialog::AddButtonSection(const ConsentButtonSection& section) {
    AddTitleAndDescription(section.title, section.description);
    auto* button = new QPushButton(section.buttonLabel);
    button->setAccessibleName(section.buttonLabel);
    button->setAccessibleDescription(section.title);
    button->setAutoDefault(false);
    // The handler is copied into the connection, so the content passed to the constructor need not
    // outlive it. An empty handler makes the click do nothing.
    connect(button, &QPushButton::clicked, this, [onClick = section.onClick] {
        if (onClick) {
            onClick();
        }
    });
    sections_->addWidget(button, 0, Qt::AlignLeft);
    sections_->addSpacing(12);
    sectionButtons_.append(button);
}

void ConsentDialog::AddLinks(const std::vector<PrivacyPolicyLink>& links) {
    if (links.empty()) {
        return;
    }
    auto* title = WrappedLabel(tr("Privacy policies"), nullptr);
    title->setFont(BoldOnly());
    sections_->addWidget(title);
    for (const PrivacyPolicyLink& link : links) {
        auto* button = new QPushButton(link.title);
        // Selects the link style in the panel's style sheet.
        button->setProperty("link", true);
        button->setAccessibleName(link.title);
        button->setAccessibleDescription(tr("Opens the privacy policy"));
        button->setCursor(Qt::PointingHandCursor);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this,
                [this, url = link.url] { emit linkActivated(url); });
        sections_->addWidget(button, 0, Qt::AlignLeft);
        linkButtons_.append(button);
    }
}

QHash<QString, bool> ConsentDialog::ToggleValues() const {
    QHash<QString, bool> values;
    for (auto it = toggles_.cbegin(); it != toggles_.cend(); ++it) {
        values.insert(it.key(), it.value()->isChecked());
    }
    return values;
}

QCheckBox* ConsentDialog::Toggle(const QString& identifier) const {
    return toggles_.value(identifier, nullptr);
}

void ConsentDialog::Close() {
    // Deletion is deferred, so a second call can arrive before the object is gone; the flag keeps
    // closed() to one emission.
    if (closed_) {
        return;
    }
    closed_ = true;
    hide();
    emit closed(ToggleValues());
    // Not a direct delete: this can run inside the Done button's own clicked signal, and that
    // button is a child of the dialog.
    deleteLater();
}

bool ConsentDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &host_ && event->type() == QEvent::Resize) {
        FitToHost();
    }
    // The resize is only observed; the host still handles it itself.
    return QWidget::eventFilter(watched, event);
}

void ConsentDialog::keyPressEvent(QKeyEvent* event) {
    // Escape is not a cancel: the current toggle values are reported just as with Done.
    if (event->key() == Qt::Key_Escape) {
        Close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Toggles come first, then section buttons, then links, whatever the order of the sections on
// screen. Done is always appended, so the chain is never empty.
QList<QWidget*> ConsentDialog::FocusChain() const {
    QList<QWidget*> chain;
    for (QCheckBox* toggle : toggleOrder_) {
        chain.append(toggle);
    }
    for (QPushButton* button : sectionButtons_) {
        chain.append(button);
    }
    for (QPushButton* button : linkButtons_) {
        chain.append(button);
    }
    chain.append(done_);
    return chain;
}

// Tab stays inside the dialog: the page beneath is out of reach until it closes.
bool ConsentDialog::focusNextPrevChild(bool next) {
    const QList<QWidget*> chain = FocusChain();
    const auto count = static_cast<int>(chain.size());
    int index = static_cast<int>(chain.indexOf(focusWidget()));
    // With no chain member focused, Tab goes to the first entry (-1 + 1 = 0) and Shift+Tab to the
    // last (0 - 1 wraps round).
    if (index < 0) {
        index = next ? -1 : 0;
    }
    // The added count keeps the index from going negative. With 4 entries, forward from 3 gives 4
    // % 4 = 0, and back from 0 gives (-1 + 4) % 4 = 3.
    QWidget* target = chain[((index + (next ? 1 : -1)) % count + count) % count];
    target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    scroll_->ensureWidgetVisible(target);
    // Reports the key as handled, so Qt does not move the focus out of the dialog.
    return true;
}

void ConsentDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 140));
}

void ConsentDialog::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Fits again because the host may have changed since construction; raise() then puts the
    // dialog above its siblings.
    FitToHost();
    raise();
    const QList<QWidget*> chain = FocusChain();
    chain.front()->setFocus(Qt::OtherFocusReason);
}

// Fonts are set before anything is measured, since the wrapped heights depend on them. A 960 x 640
// host gives ratios 2.0 and 1.0, so scale 1.0, 10-point text, a margin of 16 and a panel min(928,
// 560) = 560 wide, starting at x = 200.
void ConsentDialog::FitToHost() {
    const QSize size = host_.size();
    setGeometry(0, 0, size.width(), size.height());
    const double scale =
        std::clamp(std::min(size.width() / kReferenceWidth, size.height() / kReferenceHeight),
                   kMinScale, kMaxScale);
    QFont font = this->font();
    font.setPointSizeF(kBasePointSize * scale);
    setFont(font);
    QFont headingFont = font;
    headingFont.setBold(true);
    headingFont.setPointSizeF(font.pointSizeF() * 1.35);
    heading_->setFont(headingFont);

    const int margin = static_cast<int>(16 * scale);
    const int width = std::min(size.width() - 2 * margin, static_cast<int>(560 * scale));
    // As tall as the content wants (wrapped as if the scroll bar were there, with a little to
    // spare), scrolling only when the window is too short for it.
    const QMargins m = panel_->layout()->contentsMargins();
    const int inner = width - m.left() - m.right();
    const int textWidth = inner - scroll_->verticalScrollBar()->sizeHint().width();
    // Two spacings, for the gaps between the heading, the scroll area and the button.
    const int wanted = m.top() + m.bottom() + 2 * panel_->layout()->spacing() +
                       heading_->heightForWidth(inner) +
                       body_->layout()->totalHeightForWidth(textWidth) +
                       done_->sizeHint().height() + static_cast<int>(8 * scale);
    const int height = std::min(size.height() - 2 * margin, wanted);
    // In a host smaller than its margins the computed size turns negative, so it is held at zero.
    panel_->setGeometry((size.width() - width) / 2, (size.height() - height) / 2,
                        std::max(width, 0), std::max(height, 0));
}

}  // namespace quorvane
