#include "colour/fruit_measurement.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "base/numbers.h"

namespace ortavel {

namespace {

// A direction too steep to compute: on the centre row, or straight up or down.
constexpr double kSteep = 1000;
constexpr int kTickHalf = 10;
constexpr int kCrossArm = 10;
// The fewest rows between the ends for a fruit to be measured.
constexpr int kShortest = 3;

struct Point {
    int X = 0;
    int Row = 0;
};

struct RowEdges {
    int Left = 0;
    int Right = 0;
    int Centre = 0;
};

double Distance(Point a, Point b)
{
    return std::hypot(static_cast<double>(a.X - b.X), static_cast<double>(a.Row - b.Row));
}

int Rounded(double distance)
{
    return static_cast<int>(RoundHalfEven(distance));
}

// The horizontal distance over the vertical one, or kSteep on the same row.
double Direction(int horizontal, int vertical)
{
    return vertical == 0
               ? kSteep
               : static_cast<double>(horizontal) / static_cast<double>(std::abs(vertical));
}

class Measurement {
public:
    Measurement(const VideoImage& plain, const FruitRule& rule, VideoImage& drawn)
        : plain_(plain),
          rule_(rule),
          drawn_(drawn),
          rows_(static_cast<std::size_t>(plain.Height()) + 1)
    {
    }

    std::optional<FruitSize> At(int x0, int y0);

private:
    // Past the image's right edge and below its last row every pixel is black.
    bool IsFruit(int x, int row) const
    {
        return plain_.Contains(x, row) && rule_.IsFruit(plain_.At(x, row));
    }
    RowEdges EdgesFrom(int row, int x) const;
    // Follows the fruit from row `from` towards `to`, keeping each row's edges; the row where
    // the fruit ends, or 0 when it does not end before `to`.
    int End(int from, int to, int x0);
    RowEdges& Kept(int row) { return rows_[static_cast<std::size_t>(row)]; }

    const VideoImage& plain_;
    const FruitRule& rule_;
    VideoImage& drawn_;
    std::vector<RowEdges> rows_;
};

// The right edge is the last fruit pixel from x rightwards (x − 1 when x is not fruit); the
// left edge is the first pixel that is not fruit from x − 1 leftwards, 0 when there is none.
RowEdges Measurement::EdgesFrom(int row, int x) const
{
    RowEdges edges;
    int right = x;
    while (IsFruit(right, row)) {
        ++right;
    }
    edges.Right = right - 1;
    for (int left = x - 1; left >= 0; --left) {
        if (!IsFruit(left, row)) {
            edges.Left = left;
            break;
        }
    }
    return edges;
}

int Measurement::End(int from, int to, int x0)
{
    const int step = from <= to ? 1 : -1;
    int centre = x0;
    for (int row = from; row != to + step; row += step) {
        RowEdges& edges = Kept(row);
        edges = EdgesFrom(row, centre);
        edges.Centre = centre;
        if (edges.Right - edges.Left < 1) {
            DrawHorizontal(drawn_, centre - kTickHalf, centre + kTickHalf, row, colours::kMagenta);
            return row;
        }
        centre = (edges.Left + edges.Right) / 2;
        edges.Centre = centre;
    }
    return 0;
}

std::optional<FruitSize> Measurement::At(int x0, int y0)
{
    const int lastRow = plain_.Height();  // one past the image
    if (y0 < 0 || y0 > lastRow) {
        return std::nullopt;
    }
    const int bottom = End(y0, lastRow, x0);
    const int top = y0 > 0 ? End(y0 - 1, 0, x0) : 0;
    if (bottom - top < kShortest) {
        return std::nullopt;
    }

    const Point centre{Kept((top + bottom) / 2).Centre, (top + bottom) / 2};
    DrawHorizontal(drawn_, centre.X - kCrossArm, centre.X + kCrossArm, centre.Row, colours::kGreen);
    DrawVertical(drawn_, centre.X, centre.Row - kCrossArm, centre.Row + kCrossArm, colours::kGreen);

    // A: the outline's point farthest from the centre, the first of equals.
    Point a;
    double farthest = 0;
    for (int row = top; row <= bottom; ++row) {
        for (const int x : {Kept(row).Left, Kept(row).Right}) {
            const Point candidate{x, row};
            if (Distance(candidate, centre) > farthest) {
                farthest = Distance(candidate, centre);
                a = candidate;
            }
        }
    }
    const bool aLeft = a.X <= centre.X;
    const bool aAbove = a.Row <= centre.Row;
    // The half opposite A's and A's own, each from the centre row outwards.
    const int otherEnd = aAbove ? bottom : top;
    const int ownEnd = aAbove ? top : bottom;
    const int otherStep = aAbove ? 1 : -1;

    // The best of the edges on one side of the rows from the centre row to `end`, by how close
    // their direction comes to `wanted`.
    const auto closest = [&](int end, int step, bool rightEdge, auto direction, double wanted) {
        Point best;
        double bestDifference = kSteep;
        for (int row = centre.Row; row != end + step; row += step) {
            const int x = rightEdge ? Kept(row).Right : Kept(row).Left;
            const double difference = std::abs(direction(x, row) - wanted);
            if (difference < bestDifference) {
                bestDifference = difference;
                best = {x, row};
            }
        }
        return best;
    };

    // B: on the far side of the centre, counted away from A's side.
    const double towardsA = Direction(std::abs(a.X - centre.X), a.Row - centre.Row);
    const auto awayFromA = [&](int x, int row) {
        return Direction(aLeft ? x - centre.X : centre.X - x, row - centre.Row);
    };
    const Point b = closest(otherEnd, otherStep, aLeft, awayFromA, towardsA);
    DrawSegment(drawn_, a.X, a.Row, b.X, b.Row, colours::kBlue);

    // D1 and D2: across the length, on A's side in the other half and on the other side in
    // A's half.
    const double across = Direction(std::abs(a.Row - centre.Row), a.X - centre.X);
    const auto steepness = [&](int x, int row) {
        return Direction(std::abs(x - centre.X), row - centre.Row);
    };
    const Point d1 = closest(otherEnd, otherStep, !aLeft, steepness, across);
    const Point d2 = closest(ownEnd, -otherStep, aLeft, steepness, across);
    DrawSegment(drawn_, d1.X, d1.Row, d2.X, d2.Row, colours::kWhite);

    return FruitSize{Rounded(Distance(a, b)), Rounded(Distance(d1, d2))};
}

}  // namespace

std::optional<FruitSize> MeasureFruit(const VideoImage& plain, const FruitRule& rule, int x0,
                                      int y0, VideoImage& drawn)
{
    return Measurement(plain, rule, drawn).At(x0, y0);
}

}  // namespace ortavel
