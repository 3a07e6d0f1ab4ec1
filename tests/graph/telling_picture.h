// The picture the added-picture tests cut, move and magnify: 200 x 100 pixels (3000 x 1500
// twips), every pixel telling its own place in its red and green values.
#pragma once
#include <QImage>

inline QImage tellingPicture() {
    QImage image(200, 100, QImage::Format_RGB32);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            image.setPixel(x, y, qRgb(x, y, 7));
    return image;
}
