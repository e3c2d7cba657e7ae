// The pieces the lot database's views share: the days of a period, the date fields and buttons
// they are chosen with, and the file a worker's own connection opens.
#pragma once

#include <QString>
#include <chrono>
#include <filesystem>
#include <string>

class QDate;
class QDateEdit;
class QPushButton;

namespace ortavel {

class SqliteDatabase;

std::chrono::sys_days FromQDate(const QDate& date);
// A day of the database ("yyyy-mm-dd") as the program writes dates; anything else as it is.
QString ShownDay(const std::string& day);
// A day picked from a calendar, written "dd/MM/yyyy".
QDateEdit* DateEdit(const char* name);
// A button that Enter in a field does not press.
QPushButton* Button(const char* name, const QString& caption);
// The file of the connection, for a worker's own connection to it.
std::filesystem::path FileOf(SqliteDatabase& db);

}  // namespace ortavel
