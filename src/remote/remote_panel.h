// Frame3, the main window's panel of the remote technician: shown from a technician's
// successful login until he leaves, with what the technician and the server say
// ("COMUNICAZIONI DAL TECNICO REMOTO", Memo1) and what the operator writes back ("MESSAGGI AL
// TECNICO REMOTO", Memo2).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace ortavel {

// The most lines Memo1 keeps: a technician who prints all day must not fill the memory.
constexpr std::size_t kMostMemoLines = 500;

// Memo1's lines, the newest last, the oldest dropped past kMostMemoLines. The counts let a view
// add only the lines appended since it last drew, so an append costs the same however many
// lines came before.
class MemoLines {
public:
    void Append(std::string line)
    {
        lines_.push_back(std::move(line));
        if (lines_.size() > kMostMemoLines) {
            lines_.pop_front();
        }
        ++appended_;
    }
    void Clear()
    {
        lines_.clear();
        ++clearings_;
    }

    const std::deque<std::string>& Lines() const { return lines_; }
    bool Empty() const { return lines_.empty(); }
    const std::string& Last() const { return lines_.back(); }
    // Every line ever appended, also those dropped since.
    std::uint64_t Appended() const { return appended_; }
    std::uint64_t Clearings() const { return clearings_; }

private:
    std::deque<std::string> lines_;
    std::uint64_t appended_ = 0;
    std::uint64_t clearings_ = 0;
};

struct RemotePanelModel {
    bool Visible = false;
    MemoLines Memo1;
    // The operator's lines, as typed; the first OperatorLinesReady of them are offered to the
    // technician, from the last time the operator pressed Enter.
    std::vector<std::string> Memo2;
    int OperatorLinesReady = 0;
};

}  // namespace ortavel
