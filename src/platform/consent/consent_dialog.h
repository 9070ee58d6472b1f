#pragma once
// The consent dialog: a panel over a dimmed copy of the window it covers, holding the sections
// (a titled toggle or a titled button, each with its description), the privacy-policy links and
// a closing control named "Done". It is a child of its host window and follows the window's
// size, fonts included; it blocks taps to the page beneath while it is open.
//
// Keyboard: the first control takes the focus, Tab and Shift+Tab cycle inside the dialog,
// Space toggles and presses, Escape closes as "Done" does. Closing emits `closed` once with the
// toggles' values and deletes the dialog later. Main thread only.

#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>
#include <QWidget>

#include "platform/consent/consent_dialog_content.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace quorvane {

class ConsentDialog final : public QWidget {
    Q_OBJECT

  public:
    // `toggleValues` gives a toggle's starting value by identifier; missing ones use the
    // section's initial value.
    ConsentDialog(const ConsentDialogContent& content, const QHash<QString, bool>& toggleValues,
                  QWidget& host);
    ~ConsentDialog() override;

    [[nodiscard]] QHash<QString, bool> ToggleValues() const;
    [[nodiscard]] QCheckBox* Toggle(const QString& identifier) const;
    [[nodiscard]] QPushButton* DoneButton() const { return done_; }
    // Buttons of the button sections, then the links, in their order.
    [[nodiscard]] const QList<QPushButton*>& SectionButtons() const { return sectionButtons_; }
    [[nodiscard]] const QList<QPushButton*>& LinkButtons() const { return linkButtons_; }

    // Emits `closed` (once) and removes the dialog. Later calls do nothing.
    void Close();

  signals:
    void linkActivated(const QUrl& url);
    void closed(const QHash<QString, bool>& toggleValues);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void AddToggleSection(const ConsentToggleSection& section, bool value);
    void AddButtonSection(const ConsentButtonSection& section);
    void AddLinks(const std::vector<PrivacyPolicyLink>& links);
    void AddTitleAndDescription(const QString& title, const QString& description);
    void FitToHost();
    [[nodiscard]] QList<QWidget*> FocusChain() const;

    QWidget& host_;
    QWidget* panel_ = nullptr;
    QLabel* heading_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* body_ = nullptr;
    QVBoxLayout* sections_ = nullptr;
    QPushButton* done_ = nullptr;
    QHash<QString, QCheckBox*> toggles_;
    QList<QCheckBox*> toggleOrder_;
    QList<QPushButton*> sectionButtons_;
    QList<QPushButton*> linkButtons_;
    bool closed_ = false;
};

}  // namespace quorvane
