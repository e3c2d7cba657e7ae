// A picture of the colour video views: the model's image scaled to fit the widget's fixed
// size (keeping its proportions, from the top left corner), with the mouse reported in the
// image's own pixels.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

#include "colour/video_image.h"

namespace ortavel {

class VideoPicture : public QWidget {
public:
    VideoPicture(const char* objectName, QSize shown, QWidget* parent = nullptr);

    void Show(const VideoImage& image);

    std::function<void(int x, int y, MouseButton button)> Pressed;
    std::function<void(int x, int y)> Moved;
    std::function<void()> Released;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRect Drawn() const;
    QPoint ToImage(QPointF point) const;

    QImage image_;
};

}  // namespace ortavel
