// The history's queries, on the lot database's file through a BackgroundQuery, so that a long
// period never stalls the window. A request for the hours alone keeps the lots of the request it
// replaces.
#pragma once

#include <QObject>
#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "lotdb/lot_history.h"
#include "lotdb/ui/background_query.h"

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

class HistoryReader : public QObject, private QueryFailures {
    Q_OBJECT

public:
    HistoryReader(std::filesystem::path file, QObject* parent);
    ~HistoryReader() override;

    void Read(HistoryRequest request);
    bool Busy() const;
    // The answer of the last query that ended.
    const HistoryAnswer& Answer() const { return answer_; }

signals:
    void Answered();

private:
    void QueryFailed(const std::string& error) override;
    void Show(HistoryAnswer answer);

    BackgroundQuery* query_;
    HistoryRequest asked_;  // the latest request
    HistoryAnswer answer_;
};

}  // namespace ortavel
