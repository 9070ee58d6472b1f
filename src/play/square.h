#pragma once
// One square of the board view: its number and label, the pawn it shows, and its tint.
//
// The square is its own button: a tap calls NotifyClick, which raises OnClick. Its picture is
// rendered from SVG into an image at the widget's device-pixel size (again only when that size
// changes; squares showing the same picture share the rendering) and multiplied by the tint, so
// it stays crisp at any size. Pictures and tint are independent: changing the pawn keeps the tint
// and vice versa. Main thread only.

#include <QAbstractButton>
#include <QImage>
#include <QString>
#include <array>
#include <string>

#include "platform/event.h"
#include "play/color.h"
#include "play/square_mark.h"

namespace quorvane {

// The argument of an event that carries nothing.
struct EmptyEventArgs {};

class Square : public QAbstractButton {
    Q_OBJECT

  public:
    static constexpr std::array<char16_t, 8> fileNames{u'a', u'b', u'c', u'd',
                                                       u'e', u'f', u'g', u'h'};

    explicit Square(QWidget* parent = nullptr);

    // squareNum must be 0..63 (0 = a8, 63 = h1). Stores the three pictures (resource paths), resets
    // the default tint to white, names the element by its number and wires the tap. Safe to
    // call again; the tap stays wired once.
    void Init(int squareNum, bool isBlack, QString wSprite, QString bSprite, QString sSprite);

    void SetPawn(bool isBlackPawn);
    // Shows the empty square; pawnColorBlack keeps the colour of the pawn that stood here.
    void ClearPawn();
    void Highlight(Color color);
    void Unhiglight();
    void NotifyClick();

    // What the highlight means and whether the pawn here is selected; both only change the
    // square's accessible name ("e4, empty, possible move"), never its picture or tint.
    void SetMark(SquareMark mark);
    void SetSelected(bool selected);
    [[nodiscard]] SquareMark mark() const { return mark_; }
    [[nodiscard]] bool selected() const { return selected_; }

    // "White,a8,0,Blank", "Black,a7,8,BlackPawn": colour, label, number, contents.
    [[nodiscard]] std::string ToString() const;

    [[nodiscard]] int number() const { return number_; }
    [[nodiscard]] int rank() const { return rank_; }
    [[nodiscard]] char16_t file() const { return file_; }
    [[nodiscard]] const std::string& label() const { return label_; }
    [[nodiscard]] bool isBlack() const { return isBlack_; }
    [[nodiscard]] bool hasPawn() const { return hasPawn_; }
    [[nodiscard]] bool pawnColorBlack() const { return pawnColorBlack_; }
    [[nodiscard]] Color tint() const { return tint_; }
    [[nodiscard]] Color defaultColor() const { return defaultColor_; }
    void SetDefaultColor(Color color) { defaultColor_ = color; }

    [[nodiscard]] const QString& whitePawnSprite() const { return whitePawnSprite_; }
    [[nodiscard]] const QString& blackPawnSprite() const { return blackPawnSprite_; }
    [[nodiscard]] const QString& squareSprite() const { return squareSprite_; }
    // The picture shown now. Setting it directly does not change hasPawn.
    [[nodiscard]] const QString& picture() const { return picture_; }
    void SetPicture(QString path);

    Event<Square, EmptyEventArgs> OnClick;

  protected:
    void paintEvent(QPaintEvent* event) override;
    [[nodiscard]] QSize sizeHint() const override;

  private:
    void SetTint(Color color);
    void UpdateAccessibleName();
    [[nodiscard]] const QImage& TintedImage();

    int number_ = 0;
    int rank_ = 8;
    char16_t file_ = u'a';
    std::string label_ = "a8";
    bool isBlack_ = false;
    bool hasPawn_ = false;
    bool pawnColorBlack_ = false;
    SquareMark mark_ = SquareMark::NONE;
    bool selected_ = false;
    Color defaultColor_ = kWhite;
    Color tint_ = kWhite;
    QString whitePawnSprite_;
    QString blackPawnSprite_;
    QString squareSprite_;
    QString picture_;

    // The picture at the current size, multiplied by the tint.
    QImage tinted_;
    bool tintedValid_ = false;
};

}  // namespace quorvane
