// A small game on the framework, for tests of the flow and, later, of whole games across a
// server: seats take turns placing a piece of their own on an empty cell of a rectangular
// board; a seat that fills a whole row wins, and a full board is a draw. Two-seat and four-seat
// variants; moves come from queued clicks or from the computer (the first empty cell).
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/chess_grid_base.h"
#include "framework/chessboard_2d_base.h"
#include "framework/game_manager_base.h"
#include "framework/model_manager_base.h"
#include "framework/piece_base.h"
#include "online/chess_game_type.h"

namespace engine {
class World;
}

namespace testgame {

using framework::GridCoord;

struct TestGameOptions {
    int seats = 2;
    GridCoord size{3, 3};
    // The scene is named after this mode, as a game scene is.
    online::ChessGameType type = online::ChessGameType::Loop_Go;
    int firstPawn = 0;
    // The computer chooses on a worker thread (the first empty cell of a copy of the board).
    bool chooseOffFrame = false;
};

// The seat names of the test game, in seat order.
const std::vector<std::string>& TestSeatNames();

// The piece on every cell: its owner is the seat that placed it, none while the cell is empty.
class TestPiece : public framework::PieceBase {
public:
    int setStateCalls = 0;
    void SetState(framework::GridBWState value) override;
};

class TestGrid : public framework::ChessGridBase {
public:
    using ChessGridBase::ChessGridBase;
    TestPiece* piece() const { return static_cast<TestPiece*>(Piece()); }
    bool empty() const { return piece()->owner == nullptr; }
};

class TestBoard : public framework::Chessboard2DBase {
public:
    using Chessboard2DBase::Chessboard2DBase;
};

// Builds the board when the game starts and applies relayed placements ("PlaceRpc": column,
// row, seat).
class TestModelManager : public framework::ModelManagerBase {
public:
    TestGameOptions options;

    void InitModel() override;
    void ProcessMessage(const std::string& message, const online::NetworkParas& para) override;

    // Puts a piece of seat on the cell and marks it as the last move.
    void Place(GridCoord at, int seat);
    // The owner of every cell as text, one line per row from the top, "." for an empty cell
    // and the seat's index otherwise.
    std::string Drawing() const;

    TestBoard* board() const { return board_.get(); }
    TestGrid* cell(GridCoord at) const;
    std::vector<TestGrid*> cells() const;

private:
    std::unique_ptr<TestBoard> board_;
};

class TestGameManager : public framework::GameManagerBase {
public:
    int firstPawn = 0;
    bool chooseOffFrame = false;
    // Frames in which the flow handed pointer input to the game.
    int clickFramesOffered = 0;
    int computerMoves = 0;

    // A click on a cell, played by the next frame that hands input to the game.
    void Click(GridCoord at) { clicks_.push_back(at); }
    // The local player's move: place, end test, turn change, step record.
    void PlayMove(GridCoord at);
    // Sending form of a placement by the seat to move.
    void Network_Place(GridCoord at);

    int DefaultFirstPawn() const override { return firstPawn; }
    void RecordStepRpc() override;
    void ReplayProgressUpdated(float p) override;
    void GameStart() override;
    void DoMouseClick() override;
    void AIRandomMove() override;
    engine::Workers::Job AIChoice() override;
    int CheckWinner() override;
    // The thread that made the last off-frame choice.
    std::thread::id choiceThread() const { return *choiceThread_; }

private:
    TestModelManager& model() const;
    // Ends the game when the seat to move holds a full row or the board is full; the winner or -1.
    int endTest();

    std::deque<GridCoord> clicks_;
    // Shared with the worker's job, which may outlive this manager.
    std::shared_ptr<std::thread::id> choiceThread_ = std::make_shared<std::thread::id>();
};

// Registers the test game's scene under options.type's name.
void registerTestGameScene(engine::World& world, const TestGameOptions& options);

}  // namespace testgame
