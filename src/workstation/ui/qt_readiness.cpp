#include "workstation/ui/qt_readiness.h"

#include <QPointer>
#include <QSocketNotifier>

namespace ortavel {

namespace {

// A watch may be dropped from inside its own notification: the notifier is switched off at
// once and deleted once control is back in the event loop.
class NotifierWatch : public ReadinessWatch {
public:
    NotifierWatch(int descriptor, std::function<void()> ready)
        : notifier_(new QSocketNotifier(descriptor, QSocketNotifier::Read))
    {
        QObject::connect(notifier_, &QSocketNotifier::activated, notifier_,
                         [ready = std::move(ready)] { ready(); });
    }
    ~NotifierWatch() override
    {
        if (notifier_) {
            notifier_->setEnabled(false);
            notifier_->deleteLater();
        }
    }
    NotifierWatch(const NotifierWatch&) = delete;
    NotifierWatch& operator=(const NotifierWatch&) = delete;

private:
    QPointer<QSocketNotifier> notifier_;
};

}  // namespace

std::unique_ptr<ReadinessWatch> QtReadiness::WatchReadable(int descriptor,
                                                           std::function<void()> ready)
{
    return std::make_unique<NotifierWatch>(descriptor, std::move(ready));
}

}  // namespace ortavel
