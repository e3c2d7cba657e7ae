/*
 * Tests reading lots back for the history view. ReadHistory takes a lot-schema database and a
 * filter of days, producer, program and bin code, and returns the matching lots with their total
 * grams, grams per day and grams per calibre. HourlyKilograms spreads a day's lots over its 24
 * hours, and PeriodDays, DaysOf and ParseDay work out day ranges. The fixture writes rows straight
 * through LotRowWriter, so a test can plant damaged column text.
 */
#include "lotdb/lot_history.h"

#include <gtest/gtest.h>

#include <numeric>

#include "lotdb/history_period.h"
#include "lotdb/history_rows.h"
#include "support/temp_folder.h"

namespace ortavel {
namespace {

using namespace std::chrono;

// A lot with the fields the filters look at already set: producer code and name, bin code and both
// programs.
ClosedLot Lot(const std::string& closedAt, long long grams)
{
    ClosedLot lot;
    lot.ClosedAt = closedAt;
    lot.TotalGrams = grams;
    lot.ProducerCode = "P01";
    lot.ProducerName = "Rossi Mario";
    lot.BinCode = "8001234567890";
    lot.WorkProgram = 3;
    lot.AccountingProgram = 7;
    return lot;
}

// Each test gets its own folder and a fresh database. Members are built in declaration order, so
// the folder exists before the file, and the database exists before the LotRowWriter that writes
// into it.
class LotHistoryTest : public ::testing::Test {
protected:
    // A filter without a first day gets March 2026, the month of the lots in tests that pass no
    // days.
    History Read(HistoryFilter filter)
    {
        if (filter.FirstDay.empty()) {
            filter.FirstDay = "2026-03-01";
            filter.LastDay = "2026-03-31";
        }
        return ReadHistory(*db, filter);
    }

    // The closing times, in the order ReadHistory returns the lots.
    static std::vector<std::string> Closings(const History& history)
    {
        std::vector<std::string> closings;
        for (const ClosedLot& lot : history.Lots) {
            closings.push_back(lot.ClosedAt);
        }
        return closings;
    }

    testing::TempFolder folder;
    std::unique_ptr<SqliteDatabase> db = testing::MakeLotSchemaDatabase(folder / "lotti.db");
    testing::LotRowWriter rows{*db};
};

TEST_F(LotHistoryTest, APeriodTakesItsFirstAndLastDayWholeByClosingTime)
{
    // Written out of order, with lots on both sides of each end of the period.
    for (const char* closed : {"2026-03-04 00:00:00", "2026-03-02 23:59:59", "2026-03-03 12:00:00",
                               "2026-03-01 00:00:00", "2026-03-04 23:59:59", "2026-03-05 00:00:00"}) {
        rows.Write(Lot(closed, 1000));
    }
    // The filter's fields in order: first and last day, producer text, program and bin code.
    const History history = Read({"2026-03-02", "2026-03-04", "", std::nullopt, ""});
    // 03-01 and 03-05 at midnight fall outside, both 23:59:59 closings fall inside, and the lots
    // come back sorted by closing time.
    EXPECT_EQ(Closings(history),
              (std::vector<std::string>{"2026-03-02 23:59:59", "2026-03-03 12:00:00",
                                        "2026-03-04 00:00:00", "2026-03-04 23:59:59"}));
    EXPECT_EQ(history.TotalGrams, 4000);
    // One entry per day of the period; 03-04 holds two lots, 2000 grams.
    ASSERT_EQ(history.GramsPerDay.size(), 3u);
    EXPECT_EQ(history.GramsPerDay[0].Day, "2026-03-02");
    EXPECT_EQ(history.GramsPerDay[0].Grams, 1000);
    EXPECT_EQ(history.GramsPerDay[2].Grams, 2000);
}

TEST_F(LotHistoryTest, DaysWithoutLotsStayInThePeriodAtZero)
{
    rows.Write(Lot("2026-02-27 08:00:00", 5500));
    // The days run across the end of February 2026, which has 28 days.
    const History history = Read({"2026-02-26", "2026-03-02", "", std::nullopt, ""});
    std::vector<std::string> days;
    for (const DayWeight& day : history.GramsPerDay) {
        days.push_back(day.Day + "=" + std::to_string(day.Grams));
    }
    EXPECT_EQ(days, (std::vector<std::string>{"2026-02-26=0", "2026-02-27=5500", "2026-02-28=0",
                                              "2026-03-01=0", "2026-03-02=0"}));
}

TEST_F(LotHistoryTest, FiltersMatchPartsOfTextInAnyCaseAndEitherProgram)
{
    ClosedLot other = Lot("2026-03-10 09:00:00", 1);
    other.ProducerCode = "B77";
    other.ProducerName = "Bianchi";
    other.BinCode = "999";
    other.WorkProgram = 9;
    other.AccountingProgram = 3;
    ClosedLot third = Lot("2026-03-11 09:00:00", 1);
    third.WorkProgram = 12;
    third.AccountingProgram = 12;
    rows.Write(Lot("2026-03-09 09:00:00", 1));
    rows.Write(other);
    rows.Write(third);

    struct Case {
        HistoryFilter Filter;
        std::vector<std::string> Closed;
    };
    // Producer text matches part of the code or the name in any case: "b7" matches code B77 and
    // "ANCH" matches Bianchi. A program matches either program, so 3 matches the first lot's work
    // program and the second lot's accounting program. All given filters must match, and "%" is
    // taken as itself, not as a wildcard.
    const std::vector<Case> cases = {
        {{"", "", "rossi", std::nullopt, ""}, {"2026-03-09 09:00:00", "2026-03-11 09:00:00"}},
        {{"", "", "b7", std::nullopt, ""}, {"2026-03-10 09:00:00"}},
        {{"", "", "ANCH", std::nullopt, ""}, {"2026-03-10 09:00:00"}},
        {{"", "", "", 3, ""}, {"2026-03-09 09:00:00", "2026-03-10 09:00:00"}},
        {{"", "", "", 12, ""}, {"2026-03-11 09:00:00"}},
        {{"", "", "", 4, ""}, {}},
        {{"", "", "", std::nullopt, "4567"}, {"2026-03-09 09:00:00", "2026-03-11 09:00:00"}},
        {{"", "", "rossi", 3, "800"}, {"2026-03-09 09:00:00"}},
        {{"", "", "%", std::nullopt, ""}, {}},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(Closings(Read(each.Filter)), each.Closed)
            << each.Filter.Producer << " " << each.Filter.Program.value_or(-1) << " "
            << each.Filter.BinCode;
    }
}

TEST_F(LotHistoryTest, ALotReadsBackAsItWasStored)
{
    ClosedLot lot = Lot("2026-03-15 17:45:10", 123456);
    lot.LotUid = "lot-1";
    lot.StartedAt = "2026-03-15 08:00:00";
    lot.Closing = LotClosingKind::ByCountdown;
    lot.NoteRecord = 42;
    lot.NoteNumber = "0012";
    lot.ProducerName = "Società \"Agricola\"; Sud";
    lot.Remark = "pesche gialle";
    lot.WorkProgramName = "PESCHE";
    lot.AccountingProgramName = "CONTO";
    for (int cls = 0; cls < kLotClasses; ++cls) {
        for (int i = 0; i < kLotCalibres; ++i) {
            // Values above 10^10 need 64 bits.
            lot.CalibreGrams[cls][i] = 1000LL * cls + i + 10'000'000'000LL;
        }
        for (int i = 0; i < kLotExits; ++i) {
            lot.ExitPieces[cls][i] = 100 * cls + i;
        }
    }
    lot.TotalPieces = 789;
    lot.BenchWasteGrams = 1500;
    lot.SelectionWasteGrams = 2500;
    lot.HourlyQuintals = 45.25;
    lot.CostPerKgLire = 12.5;
    rows.Write(lot);

    const History history = Read({});
    ASSERT_EQ(history.Lots.size(), 1u);
    const ClosedLot& read = history.Lots[0];
    EXPECT_EQ(read.LotUid, lot.LotUid);
    EXPECT_EQ(read.StartedAt, lot.StartedAt);
    EXPECT_EQ(read.ClosedAt, lot.ClosedAt);
    EXPECT_EQ(read.Closing, lot.Closing);
    EXPECT_EQ(read.NoteRecord, 42);
    EXPECT_EQ(read.NoteNumber, lot.NoteNumber);
    EXPECT_EQ(read.ProducerCode, lot.ProducerCode);
    EXPECT_EQ(read.ProducerName, lot.ProducerName);
    EXPECT_EQ(read.Remark, lot.Remark);
    EXPECT_EQ(read.BinCode, lot.BinCode);
    EXPECT_EQ(read.WorkProgram, 3);
    EXPECT_EQ(read.WorkProgramName, lot.WorkProgramName);
    EXPECT_EQ(read.AccountingProgram, 7);
    EXPECT_EQ(read.AccountingProgramName, lot.AccountingProgramName);
    EXPECT_EQ(read.CalibreGrams, lot.CalibreGrams);
    EXPECT_EQ(read.ExitPieces, lot.ExitPieces);
    EXPECT_EQ(read.TotalGrams, lot.TotalGrams);
    EXPECT_EQ(read.TotalPieces, lot.TotalPieces);
    EXPECT_EQ(read.BenchWasteGrams, lot.BenchWasteGrams);
    EXPECT_EQ(read.SelectionWasteGrams, lot.SelectionWasteGrams);
    EXPECT_DOUBLE_EQ(read.HourlyQuintals, lot.HourlyQuintals);
    EXPECT_DOUBLE_EQ(read.CostPerKgLire, lot.CostPerKgLire);
    for (int i = 0; i < kLotCalibres; ++i) {
        // History.CalibreGrams adds each calibre over the four classes: 1000 × (0+1+2+3) + 4 × i +
        // 4 × 10^10.
        EXPECT_EQ(history.CalibreGrams[i], 6000 + 4 * i + 40'000'000'000LL);
    }
}

TEST_F(LotHistoryTest, DamagedWeightTextReadsAsZerosAndTheRestOfTheLotStays)
{
    // A zero grid in JSON; replacing its characters 1 and 2 with "[5" puts 5 in the first cell.
    std::string good = testing::GridJson(std::array<std::array<long long, kLotCalibres>, kLotClasses>{});
    good.replace(1, 2, "[5");
    // Text with no grid, with the wrong number of rows or values, a decimal, a string, a number
    // beyond 64 bits, an extra or missing bracket, or a NUL byte.
    const std::vector<std::string> damaged = {
        "",
        "null",
        "[",
        "[[1,2,3]]",
        good + "]",
        good.substr(0, good.size() - 1),
        "[[1,2,3,4,5,6,7,8,9,10,11,12,13],[],[],[]]",
        "[[1.5,2,3,4,5,6,7,8,9,10,11,12],[0,0,0,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0,0,0,0],"
        "[0,0,0,0,0,0,0,0,0,0,0,0]]",
        "[[\"1\",2,3,4,5,6,7,8,9,10,11,12],[0,0,0,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0,0,0,0],"
        "[0,0,0,0,0,0,0,0,0,0,0,0]]",
        "[[99999999999999999999999,2,3,4,5,6,7,8,9,10,11,12],[0,0,0,0,0,0,0,0,0,0,0,0],"
        "[0,0,0,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0,0,0,0]]",
        std::string("[[\0", 3),
    };
    int minute = 0;
    for (const std::string& text : damaged) {
        // Each lot gets its own minute, so the lots read back in the order of the texts.
        ClosedLot lot = Lot("2026-03-20 10:" + std::string(minute < 10 ? "0" : "") +
                                std::to_string(minute) + ":00",
                            777);
        ++minute;
        rows.Write(lot, &text);
    }
    ClosedLot spaced = Lot("2026-03-20 11:00:00", 777);
    // Spaces outside and just inside the outer brackets do not make the text count as damaged.
    const std::string withSpaces = " [ " + good.substr(1) + " ";
    rows.Write(spaced, &withSpaces);

    const History history = Read({});
    ASSERT_EQ(history.Lots.size(), damaged.size() + 1);
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        const auto& calibres = history.Lots[i].CalibreGrams;
        EXPECT_EQ(calibres, (std::array<std::array<long long, kLotCalibres>, kLotClasses>{}))
            << "text #" << i;
        EXPECT_EQ(history.Lots[i].TotalGrams, 777);
    }
    // Only the spaced lot's 5 reaches the calibre totals; the damaged texts add nothing.
    EXPECT_EQ(history.Lots.back().CalibreGrams[0][0], 5);
    EXPECT_EQ(history.CalibreGrams[0], 5);
}

// Each lot's kilograms are spread evenly from its start to its close, and only the part inside the
// day counts. A lot with no start puts all its weight in its closing hour, and only when that hour
// is on the day.
TEST_F(LotHistoryTest, HourlyKilogramsSpreadEachLotOverItsHoursOfTheDay)
{
    ClosedLot morning = Lot("2026-03-10 12:30:00", 2'000'000);
    morning.StartedAt = "2026-03-10 10:30:00";
    ClosedLot overnight = Lot("2026-03-10 01:00:00", 400'000);
    overnight.StartedAt = "2026-03-09 23:00:00";
    ClosedLot unknownStart = Lot("2026-03-10 15:10:00", 300'000);
    ClosedLot nextDay = Lot("2026-03-11 00:30:00", 100'000);  // start unknown: not this day
    ClosedLot intoTomorrow = Lot("2026-03-11 01:00:00", 200'000);
    intoTomorrow.StartedAt = "2026-03-10 23:00:00";
    ClosedLot otherDay = Lot("2026-03-09 12:00:00", 900'000);
    otherDay.StartedAt = "2026-03-09 10:00:00";
    for (const ClosedLot& lot : {morning, overnight, unknownStart, nextDay, intoTomorrow, otherDay}) {
        rows.Write(lot);
    }

    const std::array<double, 24> hours = HourlyKilograms(*db, "2026-03-10");
    std::array<double, 24> expected{};
    // Morning's 2000 kg over 10:30 to 12:30 give 500, 1000 and 500. Overnight's 400 kg over 23:00
    // to 01:00 leave 200 at hour 0. Of intoTomorrow's 200 kg, 100 fall at hour 23, and
    // unknownStart's 300 kg fall at hour 15.
    expected[0] = 200;
    expected[10] = 500;
    expected[11] = 1000;
    expected[12] = 500;
    expected[15] = 300;
    expected[23] = 100;
    for (int hour = 0; hour < 24; ++hour) {
        EXPECT_NEAR(hours[hour], expected[hour], 1e-6) << "hour " << hour;
    }
    // A day that does not parse gives all zeros.
    EXPECT_EQ(HourlyKilograms(*db, "not a day"), (std::array<double, 24>{}));
}

TEST(HistoryPeriodTest, PeriodsCoverTheirDays)
{
    // 2026-12-30 is a Wednesday. A week runs Monday to Sunday, here across the year end, and Range
    // runs from the second day given to the first.
    const sys_days wednesday = *ParseDay("2026-12-30");
    const sys_days other = *ParseDay("2026-11-02");
    struct Case {
        HistoryPeriod Period;
        std::string First;
        std::string Last;
    };
    for (const Case& each : std::vector<Case>{
             {HistoryPeriod::Day, "2026-12-30", "2026-12-30"},
             {HistoryPeriod::Week, "2026-12-28", "2027-01-03"},
             {HistoryPeriod::Month, "2026-12-01", "2026-12-31"},
             {HistoryPeriod::Range, "2026-11-02", "2026-12-30"},
         }) {
        const DayRange range = PeriodDays(each.Period, wednesday, other);
        EXPECT_EQ(range.FirstDay, each.First);
        EXPECT_EQ(range.LastDay, each.Last);
    }
    // 2028 is a leap year, so February ends on the 29th.
    EXPECT_EQ(PeriodDays(HistoryPeriod::Month, *ParseDay("2028-02-10"), other).LastDay,
              "2028-02-29");
    // A Sunday and a Monday each find the same Monday-to-Sunday week.
    EXPECT_EQ(PeriodDays(HistoryPeriod::Week, *ParseDay("2027-01-03"), other).FirstDay,
              "2026-12-28");
    EXPECT_EQ(PeriodDays(HistoryPeriod::Week, *ParseDay("2026-12-28"), other).LastDay,
              "2027-01-03");
    // DaysOf lists every day from first to last inclusive, across month ends.
    EXPECT_EQ(DaysOf({"2026-02-27", "2026-03-01"}),
              (std::vector<std::string>{"2026-02-27", "2026-02-28", "2026-03-01"}));
    // Rejected: empty text, a day past the month's end, month 13, slashes, a two-digit year and
    // digits out of place.
    for (const char* bad : {"", "2026-02-30", "2026-13-01", "2026/01/01", "26-01-01", "2026-1-011"}) {
        EXPECT_FALSE(ParseDay(bad).has_value()) << bad;
    }
}

}  // namespace
}  // namespace ortavel
