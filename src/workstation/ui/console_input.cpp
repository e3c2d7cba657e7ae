#include "workstation/ui/console_input.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "workstation/headless_console.h"

namespace ortavel {

namespace {
constexpr int kStandardInput = 0;
}

ConsoleInput::ConsoleInput(HeadlessConsole& console, std::function<void()> linesArrived,
                           QObject* parent)
    : QObject(parent),
      console_(console),
      linesArrived_(std::move(linesArrived)),
      notifier_(kStandardInput, QSocketNotifier::Read)
{
    connect(&notifier_, &QSocketNotifier::activated, this, [this] {
        PullWaitingInput();
        linesArrived_();
    });
}

void ConsoleInput::PullWaitingInput()
{
    pollfd waiting{kStandardInput, POLLIN, 0};
    while (!ended_ && ::poll(&waiting, 1, 0) > 0) {
        ReadAvailable();
    }
}

void ConsoleInput::ReadAvailable()
{
    char buffer[4096];
    const ssize_t count = ::read(kStandardInput, buffer, sizeof buffer);
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) {
        return;
    }
    if (count <= 0) {
        // End of input (or an input that broke): the console takes what is left as the last
        // line, and the notifier must stop, or it would fire for ever on the closed descriptor.
        ended_ = true;
        notifier_.setEnabled(false);
        console_.FeedEnd();
        return;
    }
    console_.FeedInput(std::string_view(buffer, static_cast<std::size_t>(count)));
}

}  // namespace ortavel
