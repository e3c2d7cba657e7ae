/*
 * Tests how the simulated unit grades fruit. After StartGrading, each simulated Wait passes cups
 * whose fruit is counted into calibre weight totals and exit piece counts. The tests read these
 * back through "V" totals replies parsed by ReadTotals, or directly through
 * Unit().Grading().Work(). Other cases cover the counter resets, repeatability for a given seed,
 * note lines that load calibre totals, counters held to eight characters, and the bin signal and
 * trace count in the "A1" status.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "sim_fixture.h"

namespace ortavel::sim::testing {
namespace {

// The 8-character fields of a totals reply read after the echo of "V", class and "2".
struct Totals {
    std::vector<long long> CalibreGrams;
    std::vector<long long> ExitPieces;
};

template <typename Values>
long long SumOf(const Values& values)
{
    return std::accumulate(values.begin(), values.end(), 0LL);
}

Totals ReadTotals(const std::string& reply)
{
    // 13 calibre fields of 8 characters (104), 30 exit fields (240) and '\r' add up to 345.
    EXPECT_EQ(reply.size(), 345U);
    Totals totals;
    for (std::size_t entry = 0; entry < 13; ++entry) {
        totals.CalibreGrams.push_back(std::stoll(reply.substr(entry * 8, 8)));
    }
    for (std::size_t exit = 0; exit < 30; ++exit) {
        totals.ExitPieces.push_back(std::stoll(reply.substr(104 + exit * 8, 8)));
    }
    return totals;
}

class SimulatedGradingTest : public UnitFixture {
protected:
    Totals RequestTotals(char classDigit)
    {
        // substr(3) drops the three-character echo, so a 348-character reply leaves the 345 that
        // ReadTotals expects.
        return ReadTotals(Send(std::string("V") + classDigit + "2\r").substr(3));
    }
};

TEST_F(SimulatedGradingTest, FruitIsCountedInTheCalibreAndExitOfItsWeight)
{
    StartGrading();
    Wait(10s);  // 100 cups, two fruits each
    const Totals totals = RequestTotals('0');
    // Twelve calibres, each 20 grams wide. The fruit in calibre n must average from boundary n up
    // to boundary n + 1. For example, 3 fruits in calibre 1 weigh 150 to 209 grams.
    const std::vector<int> boundaries{50, 70, 90, 110, 130, 150, 170, 190, 210, 230, 250, 270, 290};
    long long pieces = 0;
    for (std::size_t calibre = 0; calibre < 12; ++calibre) {
        const long long grams = totals.CalibreGrams[calibre];
        const long long count = totals.ExitPieces[calibre];  // calibre n goes to exit n
        pieces += count;
        ASSERT_EQ(grams > 0, count > 0) << "calibre " << calibre + 1;
        if (count > 0) {
            EXPECT_GE(grams, boundaries[calibre] * count);
            EXPECT_LT(grams, boundaries[calibre + 1] * count);
        }
    }
    EXPECT_GT(pieces, 100);
    EXPECT_LT(pieces, 200) << "fruit outside 50..290 grams has no exit";
    EXPECT_GT(totals.CalibreGrams[12], 0) << "and is counted in the thirteenth entry";
    for (std::size_t exit = 12; exit < 30; ++exit) {
        EXPECT_EQ(totals.ExitPieces[exit], 0);
    }
    // Every field of class 1 reads zero.
    EXPECT_EQ(Send("V12\r"), "V12" + std::string(344, '0') + "\r") << "class 1 is not used";
}

TEST_F(SimulatedGradingTest, AccountingCalibresComeFromTheAccountingProgram)
{
    Initialise();
    SendAll(LimitLines('F', "07"));
    SendAll(ExitLines());
    Send("E050000999" + std::string(33, '0') + "\r");  // one calibre from 0 to 999 grams
    Send("B255255000\r");
    Wait(5s);
    const Totals accounting = RequestTotals('0');
    // The accounting program has one calibre, so its first entry holds the whole total.
    EXPECT_EQ(accounting.CalibreGrams[0], SumOf(accounting.CalibreGrams));
    const auto& workGrams = Unit().Grading().Work()[0].CalibreGrams;
    EXPECT_EQ(SumOf(workGrams), accounting.CalibreGrams[0]);
    // The work program's totals add up to the same weight but spread it over its calibres.
    EXPECT_LT(workGrams[0], accounting.CalibreGrams[0]) << "the work program spreads the fruit";
    EXPECT_GT(SumOf(accounting.ExitPieces), 0) << "the exits come from the work program";
}

TEST_F(SimulatedGradingTest, CounterResetsZeroTheirOwnSetOnly)
{
    StartGrading();
    Wait(3s);
    Send("V01\r");
    // "V01" zeroes the totals that "V02" reads, while the work program's counters keep their
    // values.
    EXPECT_EQ(Send("V02\r"), "V02" + std::string(344, '0') + "\r");
    EXPECT_GT(SumOf(Unit().Grading().Work()[0].CalibreGrams), 0);
    Wait(3s);
    // "V010" zeroes the work program's counters, and the accounting totals carry on.
    Send("V010\r");
    EXPECT_EQ(SumOf(Unit().Grading().Work()[0].CalibreGrams), 0);
    EXPECT_EQ(SumOf(Unit().Grading().Work()[0].ExitPieces), 0);
    EXPECT_GT(SumOf(RequestTotals('0').CalibreGrams), 0) << "the accounting counters go on";
}

TEST_F(SimulatedGradingTest, TheSameSeedGradesTheSameFruit)
{
    StartGrading();
    Wait(5s);
    const std::string first = Send("V02\r");
    // Resetting the unit makes StartGrading build a fresh one from options_. With the same seed,
    // the reply must match byte for byte.
    unit_.reset();
    StartGrading();
    Wait(5s);
    EXPECT_EQ(Send("V02\r"), first);
    options_.Seed = 2;
    unit_.reset();
    StartGrading();
    Wait(5s);
    EXPECT_NE(Send("V02\r"), first);
}

TEST_F(SimulatedGradingTest, NoteLinesBringBackCalibreTotals)
{
    // Both the zero-padded and the blank-padded form are accepted. Calibre 03 lands in entry 2.
    Send("V08C0300001234\r");
    Send("V8C04    4321\r");
    Send("V8C13    9999\r");  // there is no calibre 13 to bring back
    const Totals totals = RequestTotals('0');
    EXPECT_EQ(totals.CalibreGrams[2], 1234);
    EXPECT_EQ(totals.CalibreGrams[3], 4321);
    // Calibre 13 is ignored, so the thirteenth entry stays zero.
    EXPECT_EQ(totals.CalibreGrams[12], 0);
}

TEST_F(SimulatedGradingTest, CountersAreHeldToTheirEightCharacters)
{
    StartGrading();
    Send("V08C0599999999\r");
    Wait(10s);
    const std::string reply = Send("V02\r");
    EXPECT_EQ(reply.size(), 348U);
    // Calibre 5 was preloaded with 99999999 and stays there as fruit arrives. Its exit field, at 3
    // + 104 + 32, still counts up.
    EXPECT_EQ(reply.substr(3 + 4 * 8, 8), "99999999");
    EXPECT_GT(std::stoll(reply.substr(3 + 104 + 4 * 8, 8)), 0) << "calibre 5 did grow";
}

TEST_F(SimulatedGradingTest, BinSignalIsUpForOneExtendedStatusAfterEachBin)
{
    options_.CupsPerBin = 5;
    StartGrading();
    Wait(350ms);
    // Cups pass every 100 ms (100 cups in 10 s), so 350 ms gives 3 cups. The first character is
    // the bin signal, and the next three count the cups since the last poll.
    EXPECT_EQ(Send("A1\r").substr(2 + 8, 4), "0003");
    Wait(300ms);
    EXPECT_EQ(Send("A1\r").substr(2 + 8, 4), "1003") << "the fifth cup tipped a bin";
    // An immediate second poll counts no cups and shows the signal down again.
    EXPECT_EQ(Send("A1\r").substr(2 + 8, 4), "0000") << "and the signal falls";
    // TipBin raises the signal without any cup passing.
    Unit().TipBin();
    EXPECT_EQ(Send("A1\r").substr(2 + 8, 1), "1");
}

TEST_F(SimulatedGradingTest, AFixedTraceCountStandsInEveryExtendedStatusUntilLifted)
{
    StartGrading();
    Unit().SetTraceCountPerPoll(250);
    Unit().TipBin();
    EXPECT_EQ(Send("A1\r").substr(2 + 8, 4), "1250");
    EXPECT_EQ(Send("A1\r").substr(2 + 8, 4), "0250") << "even with no cup passed between";
    Unit().SetTraceCountPerPoll(5000);
    // A fixed count above 999 shows as 999.
    EXPECT_EQ(Send("A1\r").substr(2 + 8, 4), "0999") << "held to the field's three digits";
    Wait(350ms);
    Unit().SetTraceCountPerPoll(std::nullopt);
    // With the fixed count lifted, the field again counts cups: 3 in 350 ms.
    EXPECT_EQ(Send("A1\r").substr(2 + 8, 4), "0003") << "the cups counted again";
}

TEST_F(SimulatedGradingTest, NothingIsGradedBeforeTheUnitGrades)
{
    Initialise();
    Send("B255255000\r");
    Wait(10s);
    // Without StartGrading, ten seconds of waiting leave every total at zero.
    EXPECT_EQ(Send("V02\r"), "V02" + std::string(344, '0') + "\r");
    EXPECT_EQ(Send("A\r").substr(8, 3), "001");
}

}  // namespace
}  // namespace ortavel::sim::testing
