// Any bytes as the headless console's input, arriving in pieces of sizes taken from the input:
// every command, answer and mistyped line is parsed, each command's questions, list choices and
// views take what they find, and the input's end always brings exactly one close.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "workstation/headless_console.h"

using ortavel::fuzz::Check;

namespace {

// A view with every component: the console's "set" lines all reach it.
class AnyView : public ortavel::ModalView {
public:
    std::string Caption() const override { return "Vista"; }
    bool Type(std::string_view component, std::string_view) override { return !component.empty(); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Output and diagnostics go nowhere: a stream without a buffer drops what it is given.
    std::ostream nowhere(nullptr);
    ortavel::HeadlessConsole console(nowhere, nowhere);

    const std::size_t pieceSize = bytes.empty() ? 1 : 1 + static_cast<std::uint8_t>(bytes[0]) % 64;
    while (!bytes.empty()) {
        const std::size_t length = bytes.size() < pieceSize ? bytes.size() : pieceSize;
        console.FeedInput(bytes.substr(0, length));
        bytes.remove_prefix(length);
    }
    console.FeedEnd();

    ortavel::ListSelection selection{.Caption = "Lista", .Rows = {"uno", "due", "tre"}};
    int closes = 0;
    std::size_t commands = 0;
    while (const std::optional<ortavel::ConsoleCommand> command = console.NextCommand()) {
        Check(++commands <= size + 1);
        if (command->What == ortavel::ConsoleCommand::Kind::Close) {
            ++closes;
        }
        console.Ask(ortavel::MessageKind::Confirmation, "Domanda?", ortavel::DefaultAnswer::No);
        const auto row = console.SelectFromList(selection);
        Check(!row || *row < selection.Rows.size());
        AnyView view;
        console.RunModalView(view);
    }
    Check(closes >= 1);
    Check(!console.NextCommand());
    return 0;
}
