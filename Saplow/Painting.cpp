/*
 * Prepares a cleared, antialiased canvas on which a caller's function draws, and derives picture
 * fonts from the application's font.
 */
#include "Saplow/Painting.h"

#include <QGuiApplication>

namespace saplow::painting {

QImage paintImage(int width, int height, bool alpha, const std::function<void(QPainter&)>& paint) {
    QImage image(width, height, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, so the fill must come before the painter.
    image.fill(alpha ? Qt::transparent : Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paint(painter);
    return image;
}

QFont pictureFont(int pixelSize, bool bold) {
    QFont font = QGuiApplication::font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace saplow::painting
