#pragma once
// A filterable list of every achievement in pop-up style, opened and closed with a key (F2 by
// default) anywhere in its window. Opening lists with the filter "All"; choosing "Achieved" or
// "Unachieved" lists again. The widget lays itself over its parent; only its `Menu` panel,
// when open, takes taps. The registry and the loop must outlive it. Main thread only.

#include <QWidget>

class QComboBox;
class QLabel;
class QScrollArea;

namespace quorvane {

class AchievementManager;
class AchievementPopup;
class FrameLoop;

class AchievenmentListIngame : public QWidget {
    Q_OBJECT

  public:
    AchievenmentListIngame(const AchievementManager& registry, FrameLoop& loop,
                           QWidget* parent = nullptr);
    ~AchievenmentListIngame() override;

    // The Qt::Key that opens and closes the list; the registry's setting at first.
    int OpenMenuKey;

    void Open();
    void Close();
    [[nodiscard]] bool IsOpen() const;
    // Lists the achievements passing the filter "All", "Achieved" or "Unachieved".
    void List(const QString& filter);

    [[nodiscard]] QWidget& Menu() const { return *menu_; }
    [[nodiscard]] QComboBox& Filter() const { return *filter_; }
    [[nodiscard]] QLabel& CountText() const { return *countText_; }
    [[nodiscard]] QLabel& CompleteText() const { return *completeText_; }
    [[nodiscard]] QList<AchievementPopup*> Entries() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void FollowParent();

    const AchievementManager& registry_;
    FrameLoop& loop_;
    QWidget* menu_;
    QComboBox* filter_;
    QLabel* countText_;
    QLabel* completeText_;
    QScrollArea* scroll_;
    QWidget* content_;
};

}  // namespace quorvane
