/*
 * Draws a board square and keeps its spoken name in step with what it holds. Init comes first,
 * since it supplies the sprites and the label that the setters work with. A changed picture or
 * tint drops the cached image and requests a repaint; paintEvent then asks TintedImage, which
 * takes a rendering shared between squares and multiplies it by the tint. Mark and selection take
 * a separate path that ends in the accessible name.
 */
#include "play/square.h"

#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "platform/log.h"

namespace quorvane {
namespace {

// 8.8 fixed-point factor of a channel, for integer multiplication of 8-bit channels.
int Factor(float value) {
    // 1.0 maps to 256 rather than 255, so that the shift by 8 in Multiply leaves a full channel
    // intact: (255 * 256) >> 8 = 255. At 0.5 the factor is 128, and 200 becomes 100.
    return static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 256));
}

// Premultiplied pixels: multiplying every stored channel by (r·a, g·a, b·a, a) gives the
// premultiplied form of the straight colour multiplied by the tint.
QImage Multiply(const QImage& source, Color tint) {
    QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int fr = Factor(tint.r * tint.a);
    const int fg = Factor(tint.g * tint.a);
    const int fb = Factor(tint.b * tint.a);
    const int fa = Factor(tint.a);
    for (int y = 0; y < image.height(); ++y) {
        // QImage copies share their pixels until written; the non-const scanLine detaches this
        // one, so the shared rendering stays untinted.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            line[x] = qRgba((qRed(p) * fr) >> 8, (qGreen(p) * fg) >> 8, (qBlue(p) * fb) >> 8,
                            (qAlpha(p) * fa) >> 8);
        }
    }
    return image;
}

QImage Render(const QString& path, QSize pixelSize, qreal ratio) {
    QImage image(pixelSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(ratio);
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) {
        // The transparent image already has the requested size and ratio, so SharedRendering keeps
        // it and the warning is not repeated at each repaint.
        log::Warning("Square picture cannot be drawn: " + path.toStdString());
        return image;
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // With the ratio set on the image, the painter works in logical units: 96 pixels at ratio 2
    // are filled by a 48 x 48 target.
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixelSize) / ratio));
    return image;
}

// All squares of a board show a handful of pictures at one size, so they share renderings:
// for each picture, the one at the size asked for last. Main thread only, like the squares.
const QImage& SharedRendering(const QString& path, QSize pixelSize, qreal ratio) {
    static std::map<QString, QImage> renderings;
    QImage& rendering = renderings[path];
    // A new entry is a null image of size 0 x 0, which differs from the requested size (at least 1
    // x 1) and so gets rendered.
    if (rendering.size() != pixelSize || rendering.devicePixelRatio() != ratio) {
        rendering = Render(path, pixelSize, ratio);
    }
    return rendering;
}

}  // namespace

Square::Square(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void Square::Init(int squareNum, bool isBlack, QString wSprite, QString bSprite, QString sSprite) {
    isBlack_ = isBlack;
    number_ = squareNum;
    whitePawnSprite_ = std::move(wSprite);
    blackPawnSprite_ = std::move(bSprite);
    squareSprite_ = std::move(sSprite);
    defaultColor_ = kWhite;
    setObjectName(QString::number(number_));
    // Numbers run row by row from the top left: 52 gives rank 8 - 52 / 8 = 2 and file 52 % 8 = 4,
    // hence "e2".
    rank_ = 8 - number_ / 8;
    file_ = fileNames.at(static_cast<std::size_t>(number_ % 8));
    label_ = {static_cast<char>(file_), static_cast<char>('0' + rank_)};
    UpdateAccessibleName();
    // Without UniqueConnection a second Init would make one tap raise OnClick twice.
    connect(this, &QAbstractButton::clicked, this, &Square::NotifyClick, Qt::UniqueConnection);
}

void Square::SetPawn(bool isBlackPawn) {
    SetPicture(isBlackPawn ? blackPawnSprite_ : whitePawnSprite_);
    pawnColorBlack_ = isBlackPawn;
    hasPawn_ = true;
    UpdateAccessibleName();
}

void Square::ClearPawn() {
    hasPawn_ = false;
    SetPicture(squareSprite_);
    UpdateAccessibleName();
}

void Square::SetMark(SquareMark mark) {
    if (mark != mark_) {
        mark_ = mark;
        UpdateAccessibleName();
    }
}

void Square::SetSelected(bool selected) {
    if (selected != selected_) {
        selected_ = selected;
        UpdateAccessibleName();
    }
}

void Square::UpdateAccessibleName() {
    const QString name = DescribeSquare({label_, hasPawn_, pawnColorBlack_, mark_, selected_});
    // Setting a name notifies assistive tools, so an unchanged one is not set again.
    if (name != accessibleName()) {
        setAccessibleName(name);
    }
}

void Square::Highlight(Color color) {
    SetTint(color);
}

void Square::Unhiglight() {
    SetTint(defaultColor_);
}

void Square::NotifyClick() {
    if (OnClick.HasSubscribers()) {
        OnClick.Raise(*this, EmptyEventArgs{});
    }
}

std::string Square::ToString() const {
    std::string text = isBlack_ ? "Black" : "White";
    text += ',' + label_ + ',' + std::to_string(number_) + ',';
    text += hasPawn_ ? (pawnColorBlack_ ? "BlackPawn" : "WhitePawn") : "Blank";
    return text;
}

void Square::SetPicture(QString path) {
    if (path == picture_) {
        return;
    }
    picture_ = std::move(path);
    tintedValid_ = false;
    update();
}

void Square::SetTint(Color color) {
    if (color == tint_) {
        return;
    }
    tint_ = color;
    tintedValid_ = false;
    update();
}

void Square::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), TintedImage());
}

QSize Square::sizeHint() const {
    return {48, 48};
}

const QImage& Square::TintedImage() {
    const qreal ratio = devicePixelRatioF();
    // Rounding up covers a fractional last pixel (33 wide at ratio 1.5 gives 50), and the minimum
    // of 1 keeps a zero-sized widget from asking for a null image.
    const QSize pixelSize(std::max(1, static_cast<int>(std::ceil(width() * ratio))),
                          std::max(1, static_cast<int>(std::ceil(height() * ratio))));
    if (!tintedValid_ || tinted_.size() != pixelSize) {
        const QImage& rendered = SharedRendering(picture_, pixelSize, ratio);
        // White needs no multiplication and just shares the rendering's pixels. Holding a QImage
        // by value also keeps this picture intact when the shared entry is later replaced at
        // another size.
        tinted_ = tint_ == kWhite ? rendered : Multiply(rendered, tint_);
        tintedValid_ = true;
    }
    return tinted_;
}

}  // namespace quorvane
