/*
 * Paints the dial from back to front in one pass: body, scale arc, marks, needle, hub. Later
 * shapes cover earlier ones, so the order of the calls is part of the picture. All coordinates are
 * in grid units, which the painter's scale turns into pixels.
 */
#include "IconArtwork.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

QImage DrawVorsilanIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 32.0, size / 32.0);  // drawn on a 32 x 32 grid

    const QPointF centre(16, 17);
    QRadialGradient body(centre, 15);
    body.setColorAt(0, QColor(70, 170, 230));
    body.setColorAt(1, QColor(40, 90, 170));
    painter.setPen(QPen(QColor(20, 40, 90), 1.8));
    painter.setBrush(body);
    // Radius 14.1 plus half the 1.8 pen makes 15, so with the centre at y = 17 the rim just
    // reaches the grid's bottom edge at 32.
    painter.drawEllipse(centre, 14.1, 14.1);

    // The scale: an arc over the upper half.
    painter.setPen(QPen(QColor(235, 235, 240), 3, Qt::SolidLine, Qt::FlatCap));
    painter.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree: from 20 degrees, spanning 140, to 160.
    painter.drawArc(QRectF(centre.x() - 10.5, centre.y() - 10.5, 21, 21), 20 * 16, 140 * 16);

    // The two marks, for 36 and 60 frames a second.
    painter.setPen(QPen(QColor(255, 210, 40), 2.2, Qt::SolidLine, Qt::RoundCap));
    for (double angle : {150.0, 30.0}) {
        double r = qDegreesToRadians(angle);
        // The sine is negated because y grows downwards.
        painter.drawLine(centre + QPointF(7.5 * qCos(r), -7.5 * qSin(r)),
                         centre + QPointF(12.5 * qCos(r), -12.5 * qSin(r)));
    }

    // The needle, and its hub.
    painter.setPen(QPen(QColor(230, 40, 30), 2.6, Qt::SolidLine, Qt::RoundCap));
    double needle = qDegreesToRadians(45.0);
    painter.drawLine(centre, centre + QPointF(10 * qCos(needle), -10 * qSin(needle)));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(240, 240, 240));
    painter.drawEllipse(centre, 2.2, 2.2);
    return image;
}
