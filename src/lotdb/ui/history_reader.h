// The history's queries on a connection of their own in a worker thread, so that a long period
// never stalls the window. One query runs at a time; what is asked meanwhile waits, the latest
// request replacing an earlier one that has not started.
#pragma once

#include <QObject>
#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "lotdb/lot_history.h"

class QThread;

namespace ortavel {

struct HistoryRequest {
    std::optional<HistoryFilter> Filter;  // none: the lots stay as they are
    std::string HourlyDay;                // "YYYY-MM-DD"
};

struct HistoryAnswer {
    std::optional<History> Lots;
    std::string HourlyDay;
    std::array<double, 24> HourlyKilograms{};
    std::string Error;  // why the database could not be read; empty when it was
};

class HistoryReader : public QObject {
    Q_OBJECT

public:
    HistoryReader(std::filesystem::path file, QObject* parent);
    ~HistoryReader() override;

    void Read(HistoryRequest request);
    bool Busy() const { return thread_ != nullptr; }
    // The answer of the last query that ended.
    const HistoryAnswer& Answer() const { return answer_; }

signals:
    void Answered();

private:
    void StartNext();

    std::filesystem::path file_;
    QThread* thread_ = nullptr;
    std::optional<HistoryRequest> next_;
    HistoryAnswer answer_;
};

}  // namespace ortavel
