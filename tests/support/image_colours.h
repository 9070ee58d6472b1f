#pragma once
// For render tests: how many colours a picture shows, sampled every `step` pixels each way. A
// page that drew nothing shows a handful at most; one with its ground, text and art, dozens.

#include <QImage>
#include <QSet>

namespace quorvane::testing {

[[nodiscard]] inline qsizetype DistinctColours(const QImage& image, int step = 4) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += step) {
        for (int x = 0; x < image.width(); x += step) {
            colours.insert(image.pixel(x, y));
        }
    }
    return colours.size();
}

}  // namespace quorvane::testing
