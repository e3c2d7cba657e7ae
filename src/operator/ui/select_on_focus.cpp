#include "operator/ui/select_on_focus.h"

#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace ortavel {

namespace {

class SelectAllOnFocusFilter : public QObject {
public:
    explicit SelectAllOnFocusFilter(QLineEdit& entry) : QObject(&entry) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) {
            // After the event: a click places the caret once the focus has arrived, which
            // would undo a selection made now.
            QPointer<QLineEdit> entry = qobject_cast<QLineEdit*>(watched);
            QTimer::singleShot(0, this, [entry] {
                if (entry && entry->hasFocus()) {
                    entry->selectAll();
                }
            });
        }
        return false;
    }
};

}  // namespace

void SelectAllOnFocus(QLineEdit& entry)
{
    entry.installEventFilter(new SelectAllOnFocusFilter(entry));
}

}  // namespace ortavel
