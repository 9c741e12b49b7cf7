// The replay record: slider positions to steps (halves to even), the step buttons, and a small
// recorded stone game played back step by step.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "framework/chess_grid_base.h"
#include "framework/progress_recorder.h"

namespace framework {
namespace {

// A recorder holding `steps` steps of one cell.
ProgressRecorder recorderWith(int steps) {
    // The cell is static because the recorder is returned by value and still points to it. All
    // recorders built here share it.
    static ChessGridBase cell({0, 0, 0}, {0, 0}, nullptr, nullptr);
    ProgressRecorder r;
    std::vector<ChessGridBase*> grids{&cell};
    // The loop index doubles as the recorded seat, and zero steps leave the recorder empty.
    for (int i = 0; i < steps; ++i)
        r.Record(grids, std::vector<GridStateRecord>{GridStateRecord()}, i, "");
    return r;
}

// A value in 0..1 is spread over steps - 1 intervals, so with five steps 0.375 stands for 0.375 *
// 4 = 1.5, and the expected step is what that rounds to.
struct SliderCase {
    int steps;
    float value;
    int step;
};

class SliderToStep : public ::testing::TestWithParam<SliderCase> {};

TEST_P(SliderToStep, RoundsHalvesToTheEvenStep) {
    const SliderCase& c = GetParam();
    EXPECT_EQ(recorderWith(c.steps).StepFloatToInt(c.value), c.step)
        << c.steps << " steps at " << c.value;
}

// The half cases use values a float holds exactly, such as 0.625, so the product is a true 2.5 and
// the rounding rule alone decides. Values outside 0..1 end on the first or last step, and NaN
// gives step 0.
INSTANTIATE_TEST_SUITE_P(
    Table, SliderToStep,
    ::testing::Values(SliderCase{5, 0.375f, 2},  // 1.5 -> 2
                      SliderCase{5, 0.625f, 2},  // 2.5 -> 2
                      SliderCase{5, 0.875f, 4},  // 3.5 -> 4
                      SliderCase{5, 0.1f, 0}, SliderCase{5, 1.0f, 4}, SliderCase{2, 0.49f, 0},
                      SliderCase{2, 0.5f, 0},                            // 0.5 -> 0
                      SliderCase{2, 0.51f, 1}, SliderCase{5, -0.3f, 0},  // clamped
                      SliderCase{5, 7.0f, 4}, SliderCase{1, 0.9f, 0},
                      SliderCase{5, std::numeric_limits<float>::quiet_NaN(), 0}));

// The target is the neighbouring step divided by steps - 1: from step 2 of 5, going back, it is 1
// / 4 = 0.25.
struct ButtonCase {
    int steps;
    int lastStep;
    int dir;
    float value;
    int shown;  // the step the slider then shows
};

class StepButton : public ::testing::TestWithParam<ButtonCase> {};

// The target is checked as a number and again through StepFloatToInt(), since a button is only
// right if the slider then lands on the wanted step. This matters for 2 / 3, which a float can't
// hold exactly.
TEST_P(StepButton, MovesOneStepWithinTheRecord) {
    const ButtonCase& c = GetParam();
    ProgressRecorder r = recorderWith(c.steps);
    auto v = r.StepButtonTarget(c.lastStep, c.dir);
    // The value is dereferenced below, so an empty result has to end the test here.
    ASSERT_TRUE(v.has_value());
    EXPECT_FALSE(std::isnan(*v));
    EXPECT_FLOAT_EQ(*v, c.value);
    EXPECT_EQ(r.StepFloatToInt(*v), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StepButton,
    ::testing::Values(ButtonCase{5, 0, +1, 0.25f, 1}, ButtonCase{5, 2, -1, 0.25f, 1},
                      ButtonCase{5, 0, -1, 0.0f, 0},  // stays on the first step
                      ButtonCase{5, 4, +1, 1.0f, 4},  // stays on the last step
                      ButtonCase{4, 1, +1, 2.0f / 3, 2}, ButtonCase{2, 0, +1, 1.0f, 1},
                      ButtonCase{1, 0, +1, 0.0f, 0},  // one step: no 0/0
                      ButtonCase{1, 0, -1, 0.0f, 0}));

// With no steps there is no position to move to, so the result is empty and not 0, which would
// mean the first step.
TEST(StepButton, DoesNothingWithoutRecordedSteps) {
    EXPECT_FALSE(ProgressRecorder().StepButtonTarget(0, +1).has_value());
}

// ---- a recorded game, drawn as text: one row per line, B black, W white, . empty

class Board {
public:
    // Cells are stored row by row, so the cell at (x, y) has index y * columns + x; on a 3 by 3
    // board (1, 1) is index 4. Each cell has its own allocation, so the pointers given to a
    // recorder stay valid while the board lives.
    Board(int columns, int rows) : columns_(columns) {
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < columns; ++x)
                cells_.push_back(std::make_unique<ChessGridBase>(
                    engine::Vec3(x, 0, y), GridCoord(x, y), nullptr, nullptr));
        states_.assign(cells_.size(), GridBWState::Null);
    }

    // Whitespace only separates rows and is skipped by the stream. The index isn't checked, so the
    // picture must not hold more characters than the board has cells; a shorter one leaves the
    // remaining cells as they were.
    void draw(const std::string& picture) {
        std::istringstream in(picture);
        std::string line;
        size_t i = 0;
        while (in >> line)
            for (char ch : line)
                states_[i++] = ch == 'B'   ? GridBWState::Black
                               : ch == 'W' ? GridBWState::White
                                           : GridBWState::Null;
    }

    // Rows end in a newline here but are split by spaces in the input of draw(), so compare
    // pictures with pictures and not with the drawn text.
    std::string picture() const {
        std::string out;
        for (size_t i = 0; i < states_.size(); ++i) {
            out += states_[i] == GridBWState::Black   ? 'B'
                   : states_[i] == GridBWState::White ? 'W'
                                                      : '.';
            if ((i + 1) % size_t(columns_) == 0) out += '\n';
        }
        return out;
    }

    void record(ProgressRecorder& r, int turn, const std::string& mark) const {
        std::vector<ChessGridBase*> grids;
        std::vector<GridStateRecord> records;
        for (size_t i = 0; i < cells_.size(); ++i) {
            grids.push_back(cells_[i].get());
            records.emplace_back(states_[i]);
        }
        r.Record(grids, records, turn, mark);
    }

    // Writes a replayed step back, as a game's replay hook does.
    int restore(const ProgressRecorder& r, float value, std::string& mark) {
        // The states are matched to the board by cell pointer, so the result doesn't depend on the
        // order the recorder returns. The mark comes back through the parameter and the seat as
        // the result.
        std::vector<ChessGridBase*> grids;
        std::vector<GridStateRecord> records;
        int turn = r.GetStepAt(value, grids, records, mark);
        for (size_t i = 0; i < grids.size(); ++i) states_[indexOf(grids[i])] = records[i].state;
        return turn;
    }

private:
    size_t indexOf(const ChessGridBase* g) const {
        for (size_t i = 0; i < cells_.size(); ++i)
            if (cells_[i].get() == g) return i;
        // The failure is reported without stopping, and index 0 merely lets the caller finish.
        ADD_FAILURE() << "a replayed cell that is not on the board";
        return 0;
    }

    int columns_;
    std::vector<std::unique_ptr<ChessGridBase>> cells_;
    std::vector<GridBWState> states_;
};

TEST(ReplayRecord, PlaysBackEveryRecordedBoardWithItsSeatAndMark) {
    const std::vector<std::string> game = {
        "... ... ...", "... .B. ...", "W.. .B. ...", "W.. .BB ...", "W.. .BB W..",
    };
    const std::vector<std::string> marks = {"", "1|1", "0|0", "2|1", "0|2"};
    Board board(3, 3);
    ProgressRecorder recorder;
    std::vector<std::string> pictures;
    // The seats alternate 1, 0, 1, 0, 1, so a seat taken from a neighbouring step shows up as a
    // mismatch.
    for (size_t i = 0; i < game.size(); ++i) {
        board.draw(game[i]);
        pictures.push_back(board.picture());
        board.record(recorder, int((i + 1) % 2), marks[i]);
    }
    ASSERT_EQ(recorder.totalSteps(), 5);

    board.draw("BBB BBB BBB");  // moves made during the replay are written over
    // Going backwards makes each restore remove a stone as well as keep the others: from step 4 to
    // step 3 the white stone in the last row has to vanish. Step 3 of five is asked for as 0.75,
    // so StepToFloat() and GetStepAt() must agree.
    for (int step = 4; step >= 0; --step) {
        std::string mark;
        int turn = board.restore(recorder, recorder.StepToFloat(step), mark);
        EXPECT_EQ(board.picture(), pictures[size_t(step)]) << "step " << step;
        EXPECT_EQ(turn, (step + 1) % 2);
        EXPECT_EQ(mark, marks[size_t(step)]);
    }
}

TEST(ReplayRecord, KeepsCellsInTheOrderTheyWereFirstRecorded) {
    ChessGridBase a({0, 0, 0}, {0, 0}, nullptr, nullptr), b({1, 0, 0}, {1, 0}, nullptr, nullptr);
    ProgressRecorder r;
    // The first call fixes the order as b, a. The second passes a, b, so its records have to be
    // sorted back by cell.
    r.Record(std::vector<ChessGridBase*>{&b, &a},
             std::vector<GridStateRecord>{GridStateRecord("红方", "车", "1"), GridStateRecord()}, 0,
             "");
    r.Record(std::vector<ChessGridBase*>{&a, &b},
             std::vector<GridStateRecord>{GridStateRecord("黑方", "马", ""), GridStateRecord()}, 1,
             "0|0");
    std::vector<ChessGridBase*> grids;
    std::vector<GridStateRecord> states;
    std::string mark;
    EXPECT_EQ(r.GetStepAt(1.0f, grids, states, mark), 1);
    EXPECT_EQ(grids, (std::vector<ChessGridBase*>{&b, &a}));
    // Index 0 is b, which got the default record in the second step although it was passed last.
    EXPECT_EQ(states[0], GridStateRecord());
    EXPECT_EQ(states[1], GridStateRecord("黑方", "马", ""));
    // The filled vectors are passed in again on purpose: if the old contents were kept in front,
    // states[0] would still be the default record.
    r.GetStepAt(0.0f, grids, states, mark);
    EXPECT_EQ(states[0], GridStateRecord("红方", "车", "1"));
}

// The double-layer game records a derived type; it comes back whole.
struct StackRecord : GridStateRecord {
    // This field exists only in the derived type, so it would be lost if a record were copied as a
    // plain GridStateRecord.
    std::string lower;
    StackRecord(std::string pawn, std::string low)
        : GridStateRecord(std::move(pawn), "", ""), lower(std::move(low)) {}
};

// The same element type goes into Record() and GetStepAt(). Checking a base field and the derived
// field together shows that neither half is dropped.
TEST(ReplayRecord, KeepsDerivedRecordsWhole) {
    ChessGridBase a({0, 0, 0}, {0, 0}, nullptr, nullptr);
    ProgressRecorder r;
    r.Record(std::vector<ChessGridBase*>{&a}, std::vector<StackRecord>{StackRecord("红方", "下层")},
             0, "");
    std::vector<ChessGridBase*> grids;
    std::vector<StackRecord> states;
    std::string mark;
    r.GetStepAt(0, grids, states, mark);
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0].pawnName, "红方");
    EXPECT_EQ(states[0].lower, "下层");
}

}  // namespace
}  // namespace framework
