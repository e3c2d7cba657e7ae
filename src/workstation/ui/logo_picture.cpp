/*
 * Turns a Logo into the picture the production frames show. The decoded JPEG's RGB bytes are
 * copied into a QImage; failing that, the bitmap file is read; a null result from either falls
 * back to the mark painted by BuiltInLogo. Pictures larger than 320x200 are scaled down keeping
 * their proportions. SameLogo compares paths and decoded pixels, so a caller can skip rebuilding
 * an unchanged picture.
 */
#include "workstation/ui/logo_picture.h"

#include <QColor>
#include <QFile>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <cstddef>

namespace ortavel {

namespace {

// Bounds only customer pictures: BuiltInLogo is never passed through FittedToFrame.
constexpr QSize kLargestLogo(320, 200);

constexpr QSize kBuiltInSize(240, 96);
constexpr QColor kBadgeTop(0x3c, 0x8d, 0x2f);
constexpr QColor kBadgeBottom(0x1e, 0x5a, 0x1a);
constexpr QColor kFruit(0xf2, 0x9b, 0x1d);
constexpr QColor kLeaf(0xa5, 0xd6, 0x5c);
constexpr int kLetteringPixels = 36;

QImage FromDecodedJpeg(const RgbImage& decoded)
{
    // Three bytes per RGB888 pixel, rows packed with no padding. The product is computed in size_t
    // so that large sides do not overflow int. For example, 100x50 needs 15000 bytes, and a
    // shorter buffer yields a null image.
    const std::size_t expectedBytes =
        static_cast<std::size_t>(decoded.width) * static_cast<std::size_t>(decoded.height) * 3;
    if (decoded.width <= 0 || decoded.height <= 0 || decoded.pixels.size() < expectedBytes) {
        return {};
    }
    // QImage only borrows the buffer: copy() gives the picture its own pixels.
    return QImage(decoded.pixels.data(), decoded.width, decoded.height, decoded.width * 3,
                  QImage::Format_RGB888)
        .copy();
}

QImage FromBitmapFile(const std::filesystem::path& path)
{
    return QImage(QFile::decodeName(path.c_str()));
}

QImage FittedToFrame(const QImage& picture)
{
    // Both sides must fit for the picture to be kept as is; for example, 400x100 becomes 320x80.
    if (picture.width() <= kLargestLogo.width() && picture.height() <= kLargestLogo.height()) {
        return picture;
    }
    return picture.scaled(kLargestLogo, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void DrawBadge(QPainter& painter, const QRectF& area)
{
    QLinearGradient gradient(area.topLeft(), area.bottomLeft());
    gradient.setColorAt(0, kBadgeTop);
    gradient.setColorAt(1, kBadgeBottom);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawRoundedRect(area, 14, 14);
}

void DrawFruit(QPainter& painter, const QPointF& centre, qreal radius)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(kFruit);
    painter.drawEllipse(centre, radius, radius);

    const QPointF stalk(centre.x(), centre.y() - radius);
    QPainterPath leaf(stalk);
    // Two quadratic curves run from the stalk out to a tip at (radius, -0.6 radius) and back
    // again, closing the leaf.
    leaf.quadTo(stalk + QPointF(radius * 0.2, -radius * 0.9),
                stalk + QPointF(radius, -radius * 0.6));
    leaf.quadTo(stalk + QPointF(radius * 0.6, radius * 0.1), stalk);
    painter.setBrush(kLeaf);
    painter.drawPath(leaf);
}

void DrawLettering(QPainter& painter, const QRectF& area)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(kLetteringPixels);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Ortavel"));
}

}  // namespace

QImage BuiltInLogo()
{
    QImage image(kBuiltInSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    // Inset one pixel each side, to 238x94. The fruit then has radius 25.38, centred at (48, 54).
    // The lettering starts 89.3 pixels in, clear of the fruit's right edge at 73.4.
    const QRectF badge(QPointF(1, 1), QSizeF(kBuiltInSize) - QSizeF(2, 2));
    DrawBadge(painter, badge);
    const qreal fruitRadius = badge.height() * 0.27;
    DrawFruit(painter, QPointF(badge.left() + badge.height() * 0.5, badge.center().y() + 6),
              fruitRadius);
    DrawLettering(painter, badge.adjusted(badge.height() * 0.95, 0, 0, 0));
    return image;
}

QImage LogoPicture(const Logo& logo)
{
    QImage picture;
    // A decoded JPEG wins over the bitmap. With neither present, the picture stays null and the
    // built-in mark is used.
    if (logo.Jpeg) {
        picture = FromDecodedJpeg(*logo.Jpeg);
    } else if (!logo.Bitmap.empty()) {
        picture = FromBitmapFile(logo.Bitmap);
    }
    return picture.isNull() ? BuiltInLogo() : FittedToFrame(picture);
}

bool SameLogo(const Logo& first, const Logo& second)
{
    // Checking Jpeg presence first keeps the dereferences below valid only when both sides hold
    // one.
    if (first.Bitmap != second.Bitmap || first.Jpeg.has_value() != second.Jpeg.has_value()) {
        return false;
    }
    return !first.Jpeg ||
           (first.Jpeg->width == second.Jpeg->width && first.Jpeg->height == second.Jpeg->height &&
            first.Jpeg->pixels == second.Jpeg->pixels);
}

}  // namespace ortavel
