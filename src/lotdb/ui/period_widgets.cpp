/*
 * Small helpers shared by the lot database's views. They convert a QDate to a calendar day and
 * show a database day in the program's short date form. They also build date fields and buttons
 * that Enter in a field does not press, and find the file behind a database connection.
 */
#include "lotdb/ui/period_widgets.h"

#include <sqlite3.h>

#include <QDate>
#include <QDateEdit>
#include <QPushButton>

#include "lotdb/history_period.h"
#include "lotdb/sqlite_database.h"
#include "platform/local_time.h"

namespace ortavel {

std::chrono::sys_days FromQDate(const QDate& date)
{
    // The fields map one to one, so a QDate whose year, month and day are 2024, 3 and 5 becomes
    // that same civil day.
    return std::chrono::sys_days(std::chrono::year(date.year()) /
                                 std::chrono::month(static_cast<unsigned>(date.month())) /
                                 std::chrono::day(static_cast<unsigned>(date.day())));
}

QString ShownDay(const std::string& day)
{
    const std::optional<std::chrono::sys_days> parsed = ParseDay(day);
    if (!parsed) {
        // Text ParseDay rejects, such as an empty string, is shown unchanged.
        return QString::fromStdString(day);
    }
    const std::chrono::year_month_day date(*parsed);
    // Only the date fields are set; ShortDate gets the other fields at their defaults.
    LocalDateTime midnight;
    midnight.year = static_cast<int>(date.year());
    midnight.month = static_cast<int>(static_cast<unsigned>(date.month()));
    midnight.day = static_cast<int>(static_cast<unsigned>(date.day()));
    return QString::fromStdString(ShortDate(midnight));
}

QDateEdit* DateEdit(const char* name)
{
    auto* edit = new QDateEdit;
    edit->setObjectName(QString::fromLatin1(name));
    edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edit->setCalendarPopup(true);
    return edit;
}

QPushButton* Button(const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption);
    button->setObjectName(QString::fromLatin1(name));
    // Without this, a QPushButton in a dialog would take Enter away from the default button.
    button->setAutoDefault(false);
    return button;
}

std::filesystem::path FileOf(SqliteDatabase& db)
{
    const char* file = sqlite3_db_filename(db.Handle(), "main");
    // A null file name gives an empty path.
    return file != nullptr ? std::filesystem::path(file) : std::filesystem::path();
}

}  // namespace ortavel
