// The replay record each client keeps of its own board: one state per cell per step, with the
// seat to move and the last-move mark of every step. Only the order to record crosses the
// network, so the records never leave the client.
#pragma once

#include <cassert>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "framework/grid_state_record.h"

namespace framework {

class ChessGridBase;

class ProgressRecorder {
public:
    // Appends one step: states[i] is the state of grids[i]; every call of a game passes the same
    // cells. TRecord is GridStateRecord or a type derived from it.
    template <typename TGrid, typename TRecord>
    void Record(const std::vector<TGrid*>& grids, const std::vector<TRecord>& states, int turn,
                std::string stepMark) {
        static_assert(std::is_base_of_v<GridStateRecord, TRecord>);
        assert(grids.size() == states.size());
        for (size_t i = 0; i < grids.size(); ++i)
            historyOf(grids[i]).push_back(std::make_shared<const TRecord>(states[i]));
        pawnTurns_.push_back(turn);
        stepRecordPos_.push_back(std::move(stepMark));
        ++totalSteps_;
    }

    // The step shown at a slider position: the position clamped to 0..1 (not a number counts as
    // 0) times the last step index, rounded half to even.
    int StepFloatToInt(float value) const;

    // The slider position that shows `step`; 0 when fewer than two steps are recorded.
    float StepToFloat(int step) const;

    // Where a step button moves the slider from the step shown last (dir +1 or -1); none when
    // nothing is recorded.
    std::optional<float> StepButtonTarget(int lastProgressStep, int dir) const;

    // Fills every recorded cell (in first-recorded order) with its state at the step of `value`
    // and that step's mark; returns the step's seat to move. Needs at least one recorded step.
    template <typename TGrid, typename TRecord>
    int GetStepAt(float value, std::vector<TGrid*>& grids, std::vector<TRecord>& states,
                  std::string& stepMark) const {
        static_assert(std::is_base_of_v<GridStateRecord, TRecord>);
        assert(totalSteps_ > 0);
        int step = StepFloatToInt(value);
        grids.clear();
        states.clear();
        for (const History& h : gridsStatesDic_) {
            grids.push_back(static_cast<TGrid*>(h.grid));
            const GridStateRecord& r = *h.states[static_cast<size_t>(step)];
            assert(dynamic_cast<const TRecord*>(&r));
            states.push_back(static_cast<const TRecord&>(r));
        }
        stepMark = stepRecordPos_[static_cast<size_t>(step)];
        return pawnTurns_[static_cast<size_t>(step)];
    }

    int totalSteps() const { return totalSteps_; }
    const std::vector<int>& pawnTurns() const { return pawnTurns_; }
    const std::vector<std::string>& stepRecordPos() const { return stepRecordPos_; }

private:
    using Records = std::vector<std::shared_ptr<const GridStateRecord>>;
    struct History {
        ChessGridBase* grid;
        Records states;
    };

    Records& historyOf(ChessGridBase* grid);

    // Each cell's history, in the order cells were first recorded.
    std::vector<History> gridsStatesDic_;
    std::unordered_map<const ChessGridBase*, size_t> indexOf_;
    std::vector<int> pawnTurns_;
    std::vector<std::string> stepRecordPos_;
    int totalSteps_ = 0;
};

}  // namespace framework
