// Cells, boards and pieces, reversible cell changes, seat equality, last-move marks and the
// step-mark texts.
#include <gtest/gtest.h>

#include <unordered_set>

#include "framework/chess_grid_change.h"
#include "framework/last_step_mark.h"
#include "framework/pawn.h"
#include "framework/step_info.h"
#include "framework/step_mark.h"
#include "platform/assets/templates.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "support/test_game.h"

namespace testgame {
namespace {

using engine::Vec3;
using framework::Chessboard2DBase;
using framework::ChessGridBase;
using framework::GridBWState;

// A board of test cells in a world of its own, each cell with a piece.
class BoardTest : public ::testing::Test {
protected:
    BoardTest() : scope_(world_) {
        engine::Log::setQuiet(true);
        boardObject_ = world_.createObject("Board");
        // The null second argument means no separate origin, so positions are measured from the
        // board's own transform.
        board_ = std::make_unique<TestBoard>(&boardObject_->transform(), nullptr);
        board_->SetSize({3, 2});
        // Adds six cells row by row, columns 0 to 2 and rows 0 to 1. The size does not limit
        // AddGrid: some tests add cells outside it.
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) addCell({x, y}, true);
    }

    // The board takes ownership of the cell and the caller gets a plain pointer to it. The piece
    // is a component of a world object under the board. Column goes to local x and row to local z.
    TestGrid* addCell(GridCoord at, bool withPiece) {
        TestPiece* piece =
            withPiece ? world_.createObject("TestPiece", boardObject_)->addComponent<TestPiece>()
                      : nullptr;
        Vec3 local(static_cast<float>(at.x), 0, static_cast<float>(at.y));
        return board_->AddGrid(std::make_unique<TestGrid>(local, at, piece, board_.get()));
    }

    // The cast is unchecked, so ask only for coordinates that hold a TestGrid. A missing cell
    // stays null.
    TestGrid* cell(GridCoord at) { return static_cast<TestGrid*>((*board_)[at]); }

    // The order of these members matters. The scope needs a living world, and since destruction
    // runs backwards, the board and its cells go before the scope and the world that holds their
    // pieces.
    engine::World world_;
    engine::World::Scope scope_;
    engine::GameObject* boardObject_;
    std::unique_ptr<TestBoard> board_;
};

TEST_F(BoardTest, ACellsStateIsItsPiecesAndAnEqualWriteCallsNothing) {
    TestGrid* stone = cell({1, 1});
    EXPECT_EQ(stone->State(), GridBWState::Null);
    stone->SetState(GridBWState::Null);
    // The cell already reads Null, so writing Null never reaches the piece. Of the two Black
    // writes below only the first does, which makes one call.
    EXPECT_EQ(stone->piece()->setStateCalls, 0);
    stone->SetState(GridBWState::Black);
    stone->SetState(GridBWState::Black);
    EXPECT_EQ(stone->piece()->setStateCalls, 1);
    EXPECT_EQ(stone->State(), GridBWState::Black);

    // With no piece there is nothing to hold a state: the write is dropped and the cell still
    // reads Null.
    TestGrid* bare = addCell({5, 5}, false);
    bare->SetState(GridBWState::White);
    EXPECT_EQ(bare->State(), GridBWState::Null);
}

TEST_F(BoardTest, TheConstructorPlacesThePieceAtTheCell) {
    EXPECT_EQ(cell({2, 1})->piece()->transform().localPosition(), Vec3(2, 0, 1));
    EXPECT_EQ(cell({2, 1})->forwardDir, 1);
}

struct RangeCase {
    GridCoord at;
    bool valid;
};

void PrintTo(const RangeCase& c, std::ostream* out) {
    *out << "(" << c.at.x << "," << c.at.y << ")";
}

class ValidityTest : public BoardTest, public ::testing::WithParamInterface<RangeCase> {};

// The size is 3 by 2, so {2, 1} is the last valid corner, while {3, 0} and {0, 2} are the first
// coordinates past each edge.
TEST_P(ValidityTest, ValidOnlyInsideTheSize) {
    EXPECT_EQ(board_->IsValid(GetParam().at), GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P(Coordinates, ValidityTest,
                         ::testing::Values(RangeCase{{0, 0}, true}, RangeCase{{2, 1}, true},
                                           RangeCase{{3, 0}, false}, RangeCase{{0, 2}, false},
                                           RangeCase{{-1, 0}, false}, RangeCase{{0, -1}, false}));

// The arguments are the coordinate, the low corner and the high corner. {0, 2} fails on the column
// and {2, 5} on the row. The board's own size plays no part: {3, 4} passes on a 3 by 2 board.
TEST_F(BoardTest, InRangeIncludesBothBounds) {
    EXPECT_TRUE(board_->InRange({1, 1}, {1, 1}, {3, 4}));
    EXPECT_TRUE(board_->InRange({3, 4}, {1, 1}, {3, 4}));
    EXPECT_FALSE(board_->InRange({0, 2}, {1, 1}, {3, 4}));
    EXPECT_FALSE(board_->InRange({2, 5}, {1, 1}, {3, 4}));
}

TEST_F(BoardTest, TheIndexerFindsTheFirstCellOfACoordinateOrNone) {
    // A second cell at a taken coordinate is accepted, but the look-up keeps returning the one
    // added first.
    TestGrid* second = addCell({0, 0}, true);
    EXPECT_NE(cell({0, 0}), second);
    EXPECT_EQ(cell({0, 0})->coord, GridCoord(0, 0));
    EXPECT_EQ(cell({7, 7}), nullptr);
}

// A cell of another kind, for the typed offset look-up.
class OtherGrid : public ChessGridBase {
public:
    using ChessGridBase::ChessGridBase;
};

TEST_F(BoardTest, OffsetLookUpGivesNoneForAMissingCellOrAnotherKind) {
    // {4, 0} lies outside the board's size and is found all the same, because the look-up goes by
    // the cells added.
    board_->AddGrid(std::make_unique<OtherGrid>(Vec3(0), GridCoord{4, 0}, nullptr, board_.get()));
    EXPECT_EQ(cell({0, 0})->GetOffsetGrid<TestGrid>({2, 1}), cell({2, 1}));
    EXPECT_EQ(cell({0, 0})->GetOffsetGrid<TestGrid>({-1, 0}), nullptr);
    // {2, 0} plus {2, 0} gives {4, 0}, where the cell is an OtherGrid: none when asked for as a
    // TestGrid, found when asked for as its own kind.
    EXPECT_EQ(cell({2, 0})->GetOffsetGrid<TestGrid>({2, 0}), nullptr);
    EXPECT_NE(cell({2, 0})->GetOffsetGrid<OtherGrid>({2, 0}), nullptr);
    // A cell without a board has nowhere to look and gives none.
    TestGrid loose(Vec3(0), {0, 0}, nullptr, nullptr);
    EXPECT_EQ(loose.GetOffsetGrid<TestGrid>({1, 0}), nullptr);
}

// A board with the spacing of a game.
class SpacedBoard : public Chessboard2DBase {
public:
    using Chessboard2DBase::Chessboard2DBase;
    // Half a unit per column and two per row, unequal so that a swap of the axes would show.
    engine::Vec2 GridWorldSize() const override { return {0.5f, 2}; }
};

TEST_F(BoardTest, WorldPositionsAreMeasuredFromTheOriginAlongLocalXAndZ) {
    boardObject_->transform().setPosition({10, 1, 0});
    // The quarter turn sends local x to world -z and local z to world +x. With unit spacing, {2,
    // 3} lands at x = 10 + 3 and z = 0 - 2.
    boardObject_->transform().setEulerAngles({0, 90, 0});
    EXPECT_TRUE(engine::math::approx(board_->WorldPos({0, 0}), Vec3(10, 1, 0)));
    EXPECT_TRUE(engine::math::approx(board_->WorldPos({2, 3}), Vec3(13, 1, -2)));

    engine::GameObject* origin = world_.createObject("Origin", boardObject_);
    // One unit along local z moves the origin to (11, 1, 0). {2, 3} is then 2 * 0.5 = 1 along
    // local x and 3 * 2 = 6 along local z, which gives (17, 1, -1).
    origin->transform().setLocalPosition({0, 0, 1});
    SpacedBoard spaced(&boardObject_->transform(), &origin->transform());
    EXPECT_TRUE(engine::math::approx(spaced.WorldPos({0, 0}), Vec3(11, 1, 0)));
    EXPECT_TRUE(engine::math::approx(spaced.WorldPos({2, 3}), Vec3(17, 1, -1)));
}

TEST_F(BoardTest, DirectionsComeFromTheBoardOrFromTheWorld) {
    // Tipping the board about x turns its up to world +z and its forward to world -y.
    boardObject_->transform().setEulerAngles({90, 0, 0});
    EXPECT_TRUE(engine::math::approx(cell({0, 0})->WorldUp(), Vec3(0, 0, 1)));
    EXPECT_TRUE(engine::math::approx(cell({0, 0})->WorldForward(), Vec3(0, -1, 0)));
    // This board has no transform, so its cell falls back to the world's up, as does a cell with
    // no board.
    TestBoard bare;
    TestGrid onBare(Vec3(0), {0, 0}, nullptr, &bare);
    EXPECT_EQ(onBare.WorldUp(), Vec3(0, 1, 0));
    TestGrid loose(Vec3(0), {0, 0}, nullptr, nullptr);
    EXPECT_EQ(loose.WorldUp(), Vec3(0, 1, 0));
}

TEST_F(BoardTest, AChangeIsUndoneToTheStateItWasMadeOn) {
    TestGrid* stone = cell({0, 1});
    stone->SetState(GridBWState::Black);
    // The old state, Black, is taken when the change is made, not when it is done. Do runs below
    // on the copy in the step, yet undoing this original still restores Black, even after the cell
    // was set to White.
    framework::ChessGridChange capture(stone, GridBWState::Null);
    framework::StepInfo step(framework::ChessGridChange(cell({1, 1}), GridBWState::White));
    step.otherChanges.push_back(capture);
    step.current.Do();
    for (const auto& change : step.otherChanges) change.Do();
    EXPECT_EQ(stone->State(), GridBWState::Null);
    stone->SetState(GridBWState::White);  // whatever happens in between
    capture.UnDo();
    EXPECT_EQ(stone->State(), GridBWState::Black);
    step.current.UnDo();
    EXPECT_EQ(cell({1, 1})->State(), GridBWState::Null);
}

// Two seats with one name are equal whatever their player IDs. The hash must agree with that, or
// the set would keep both red seats and hold three.
TEST(PawnTest, SeatsAreTheSameByNameAlone) {
    framework::Pawn a("红方"), b("红方"), c("黑方");
    a.playerID = 1;
    b.playerID = 2;
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a != c);
    EXPECT_TRUE(framework::SamePawn(nullptr, nullptr));
    EXPECT_TRUE(framework::SamePawn(&a, &b));
    EXPECT_FALSE(framework::SamePawn(&a, nullptr));
    std::unordered_set<framework::Pawn> seats = {a, b, c};
    EXPECT_EQ(seats.size(), 2u);
}

TEST(StepMarkTest, NumbersJoinedByBarsOrEmpty) {
    EXPECT_EQ(framework::FormatStepMark({3, 7}), "3|7");
    EXPECT_EQ(framework::FormatStepMark({1, -2, 10}), "1|-2|10");
    EXPECT_EQ(framework::ColumnRowStepMark({}), "");
    EXPECT_EQ(framework::ParseStepMark("1|3|7"), (std::vector<int>{1, 3, 7}));
    // Empty text is a valid mark with no numbers. Malformed text gives nullopt instead: an empty
    // part between bars, a letter, or a bar at the end.
    EXPECT_EQ(framework::ParseStepMark(""), std::vector<int>{});
    EXPECT_EQ(framework::ParseStepMark("1||2"), std::nullopt);
    EXPECT_EQ(framework::ParseStepMark("1|x"), std::nullopt);
    EXPECT_EQ(framework::ParseStepMark("1|"), std::nullopt);
}

TEST_F(BoardTest, StepMarksNameTheFirstMarkedCellAndItsBoard) {
    world_.createObject("Before");
    engine::GameObject* boards = world_.createObject("Boards");
    // First takes child index 0 under Boards, so the board that is moved in next gets index 1, the
    // leading number of "1|2|1".
    world_.createObject("First", boards);
    boardObject_->transform().setParent(&boards->transform());
    // Only the first cell of the list is written, column then row; {0, 0} is ignored.
    EXPECT_EQ(framework::ColumnRowStepMark({cell({2, 1}), cell({0, 0})}), "2|1");
    EXPECT_EQ(framework::BoardColumnRowStepMark({cell({2, 1})}), "1|2|1");
}

// Marks placed by the scene's LastStepMark component.
class MarkTest : public BoardTest {
protected:
    MarkTest() {
        // The template must be registered before a mark is placed. Its builder adds nothing, so
        // the marks are bare objects with a transform to check.
        world_.service<engine::Templates>().add(framework::LastStepMark::kTemplate,
                                                [](engine::GameObject&) {});
        marker_ = world_.createObject("LastStepMark")->addComponent<framework::LastStepMark>();
    }
    framework::LastStepMark* marker_;
};

TEST_F(MarkTest, MarksLieJustAboveTheCellsAndTurnWithTheBoard) {
    // The roll points the cells' up along world -x, so it can be told from the offset, which is
    // added in world axes. Cell {1, 0} is at (0, 1, 0) and its mark at (-0.005, 2, 0).
    boardObject_->transform().setEulerAngles({0, 0, 90});
    marker_->offset = {0, 1, 0};
    marker_->MoveMark({cell({1, 0}), cell({2, 1})}, {boardObject_});
    ASSERT_EQ(marker_->lastStepMarks.size(), 2u);
    engine::GameObject* first = marker_->lastStepMarks[0];
    Vec3 up = cell({1, 0})->WorldUp();
    EXPECT_TRUE(engine::math::approx(first->transform().position(),
                                     cell({1, 0})->WorldPos() + up * 0.005f + Vec3(0, 1, 0)));
    EXPECT_TRUE(engine::math::approx(first->transform().up(), up));
    EXPECT_TRUE(engine::math::approx(first->transform().localScale(), Vec3(0.6f)));
    EXPECT_EQ(first->transform().parent(), &boardObject_->transform());
    // Two cells but one parent were given: a mark without a parent of its own goes under the
    // marker.
    EXPECT_EQ(marker_->lastStepMarks[1]->transform().parent(), &marker_->transform());
}

TEST_F(MarkTest, AVectorScaleAndAnEmptyListThatClearsTheMarks) {
    marker_->useVectorScale = true;
    marker_->scale = {1, 2, 3};
    marker_->MoveMark({cell({0, 0})});
    EXPECT_TRUE(
        engine::math::approx(marker_->lastStepMarks[0]->transform().localScale(), Vec3(1, 2, 3)));
    engine::GameObject* old = marker_->lastStepMarks[0];
    marker_->MoveMark({});
    EXPECT_TRUE(marker_->lastStepMarks.empty());
    // The list empties at once, but the mark objects are counted only after a frame has run. They
    // had no parent given, so they would be children of the marker.
    world_.runFrame();
    EXPECT_EQ(world_.find("LastStepMark")->transform().childCount(), 0) << old->name();
}

TEST_F(MarkTest, TheBoardViewKeepsTheMarkedCellsForTheStepMark) {
    // The view is never handed the marker, yet its call places marks through it. A null cell
    // clears both the view's list and the marks in the scene.
    auto* view = world_.createObject("View")->addComponent<TestModelManager>();
    view->LastStepMarkSingle(cell({2, 0}), boardObject_);
    EXPECT_EQ(framework::ColumnRowStepMark(view->currentMarks), "2|0");
    EXPECT_EQ(marker_->lastStepMarks.size(), 1u);
    view->LastStepMarkSingle(nullptr);
    EXPECT_TRUE(view->currentMarks.empty());
    EXPECT_TRUE(marker_->lastStepMarks.empty());
    EXPECT_EQ(framework::ColumnRowStepMark(view->currentMarks), "");
}

}  // namespace
}  // namespace testgame
