// What the tests of the live views share: finding a named widget, reading the text a widget
// shows whatever its kind, checking a dialog against its model's fields, and showing a view on
// the smallest screen the workstation runs on (with ORTAVEL_SCREENSHOTS naming a folder, the
// view is saved there as a picture).
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QSlider>
#include <QWidget>
#include <set>
#include <stdexcept>
#include <string>

#include "operator/ui/qt_text.h"
#include "operator/ui_port.h"

namespace ortavel::view_tests {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

template <class Widget>
Widget& Child(const QWidget& dialog, const std::string& name)
{
    auto* child = dialog.findChild<Widget*>(QString::fromStdString(name));
    if (child == nullptr) {
        throw std::runtime_error("no widget " + name);
    }
    return *child;
}

inline QString ShownText(const QWidget& widget)
{
    if (const auto* field = qobject_cast<const QLineEdit*>(&widget)) {
        return field->text();
    }
    if (const auto* list = qobject_cast<const QComboBox*>(&widget)) {
        return list->currentText();
    }
    if (const auto* slider = qobject_cast<const QSlider*>(&widget)) {
        return QString::number(slider->value());
    }
    if (const auto* tick = qobject_cast<const QCheckBox*>(&widget)) {
        return tick->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        return button->text();
    }
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        return label->text();
    }
    return QStringLiteral("<%1>").arg(QString::fromLatin1(widget.metaObject()->className()));
}

// Every component the model names has its widget, showing the model's text; the components
// named in pictures show something other than their text.
inline void ExpectShowsModel(const QWidget& dialog, const LiveView& model,
                             const std::set<std::string>& pictures = {})
{
    for (const ViewField& field : model.Fields()) {
        SCOPED_TRACE(field.Component);
        const auto* widget = dialog.findChild<QWidget*>(QString::fromStdString(field.Component));
        ASSERT_NE(widget, nullptr);
        if (!pictures.contains(field.Component)) {
            EXPECT_EQ(ShownText(*widget), ToQString(field.Text));
        }
    }
}

// Shows the view, checks that it fits the screen, saves its picture when asked, closes it.
inline void ShowFittingTheScreen(QWidget& dialog, const char* pictureName)
{
    dialog.show();
    EXPECT_LE(dialog.width(), kScreenWidth) << pictureName;
    EXPECT_LE(dialog.height(), kScreenHeight) << pictureName;
    const QString pictures = qEnvironmentVariable("ORTAVEL_SCREENSHOTS");
    if (!pictures.isEmpty()) {
        EXPECT_TRUE(dialog.grab().save(QDir(pictures).filePath(QString::fromLatin1(pictureName))));
    }
    dialog.close();
}

}  // namespace ortavel::view_tests
