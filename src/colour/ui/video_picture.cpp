/*
 * Shows a VideoImage scaled into a fixed-size widget and turns mouse presses and moves into the
 * image's own pixel coordinates for the callbacks set on it.
 */
#include "colour/ui/video_picture.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace ortavel {

VideoPicture::VideoPicture(const char* objectName, QSize shown, QWidget* parent) : QWidget(parent)
{
    setObjectName(QString::fromLatin1(objectName));
    setFixedSize(shown);
}

// The image is copied: the model redraws its own at every frame.
void VideoPicture::Show(const VideoImage& image)
{
    // The bytes are read as packed RGB rows of width times three bytes each.
    image_ = QImage(image.Bytes().data(), image.Width(), image.Height(), image.Width() * 3,
                    QImage::Format_RGB888)
                 .copy();
    update();
}

QRect VideoPicture::Drawn() const
{
    if (image_.isNull()) {
        return {};
    }
    // A 640x480 image in a 320x240 widget fills it, while a 640x240 image is drawn at 320x120 from
    // the top left.
    const QSize fitted = image_.size().scaled(size(), Qt::KeepAspectRatio);
    return {QPoint(0, 0), fitted};
}

QPoint VideoPicture::ToImage(QPointF point) const
{
    const QRect drawn = Drawn();
    // With no image, any point maps to (-1, -1).
    if (drawn.isEmpty()) {
        return {-1, -1};
    }
    // The point is scaled by the ratio of image size to drawn size, so x 100 on a 320-wide drawing
    // of a 640-wide image gives 200. Points below or to the right of the drawing map past the
    // image's edge.
    const auto x = static_cast<int>(std::floor(point.x() * image_.width() / drawn.width()));
    const auto y = static_cast<int>(std::floor(point.y() * image_.height() / drawn.height()));
    return {x, y};
}

void VideoPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (!image_.isNull()) {
        painter.drawImage(Drawn(), image_);
    }
}

void VideoPicture::mousePressEvent(QMouseEvent* event)
{
    if (Pressed && !image_.isNull()) {
        const QPoint at = ToImage(event->position());
        Pressed(at.x(), at.y(),
                event->button() == Qt::RightButton ? MouseButton::Right : MouseButton::Left);
    }
}

void VideoPicture::mouseMoveEvent(QMouseEvent* event)
{
    if (Moved) {
        const QPoint at = ToImage(event->position());
        Moved(at.x(), at.y());
    }
}

void VideoPicture::mouseReleaseEvent(QMouseEvent*)
{
    if (Released) {
        Released();
    }
}

}  // namespace ortavel
