// Shows the last move: a mark object on each cell of the move, lifted just above the cell and
// turned to the cell's board.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {
class GameObject;
}

namespace framework {

class ChessGridBase;

class LastStepMark : public engine::Component {
public:
    static constexpr const char* kTemplate = "LastStepMark";

    engine::GameObject* markPrefab = nullptr;  // the template, loaded by the creation hook
    float newScale = 0.6f;
    std::vector<engine::GameObject*> lastStepMarks;
    bool useVectorScale = false;
    engine::Vec3 scale{1, 1, 1};
    engine::Vec3 offset{0, 0, 0};

    // Clears the old marks and marks each cell; mark i moves with pars[i] when given, else
    // with this object.
    void MoveMark(const std::vector<ChessGridBase*>& g,
                  const std::vector<engine::GameObject*>& pars = {});

protected:
    void awake() override;

private:
    void clearMarks();
    void placeMark(const ChessGridBase& cell, engine::GameObject* parent);
};

}  // namespace framework
