#pragma once
// A picture element that draws an SVG resource at any size: scaled to fit inside the element
// with its proportions kept, centred (or, with `cover`, scaled to fill the element and cropped).
// A source that does not load draws nothing and logs one warning. Main thread only.

#include <QString>
#include <QSvgRenderer>
#include <QWidget>

namespace quorvane {

class SvgPicture : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString source READ source WRITE SetSource)
    Q_PROPERTY(bool cover READ cover WRITE SetCover)

  public:
    explicit SvgPicture(QWidget* parent = nullptr);

    [[nodiscard]] const QString& source() const { return source_; }
    void SetSource(const QString& path);
    [[nodiscard]] bool cover() const { return cover_; }
    void SetCover(bool cover);
    [[nodiscard]] bool IsLoaded() const { return renderer_.isValid(); }

    [[nodiscard]] QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    [[nodiscard]] QRectF TargetRect() const;

    QString source_;
    bool cover_ = false;
    QSvgRenderer renderer_;
};

}  // namespace quorvane
