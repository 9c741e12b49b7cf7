/*
 * Converts between slider positions and step indexes and looks up the history of a cell. With n
 * steps recorded, step i sits at i / (n - 1).
 */
#include "framework/progress_recorder.h"

#include <algorithm>
#include <cmath>

#include "platform/core/math.h"

namespace framework {

int ProgressRecorder::StepFloatToInt(float value) const {
    // Comes before the clamp, which would let NaN through because its comparisons are false.
    if (std::isnan(value)) value = 0;
    value = std::clamp(value, 0.0f, 1.0f);
    float scaled = value * static_cast<float>(std::max(totalSteps_ - 1, 0));
    return engine::math::roundToEven(scaled);
}

float ProgressRecorder::StepToFloat(int step) const {
    if (totalSteps_ < 2) return 0;
    return static_cast<float>(step) / static_cast<float>(totalSteps_ - 1);
}

std::optional<float> ProgressRecorder::StepButtonTarget(int lastProgressStep, int dir) const {
    if (totalSteps_ == 0) return std::nullopt;
    // At either end the step stays put: with 5 steps, 4 + 1 clamps to 4, slider position 1.
    int target = std::clamp(lastProgressStep + dir, 0, totalSteps_ - 1);
    return StepToFloat(target);
}

ProgressRecorder::Records& ProgressRecorder::historyOf(ChessGridBase* grid) {
    // The size before the append is the index of the entry pushed next; a known grid keeps its old
    // index.
    auto [it, added] = indexOf_.try_emplace(grid, gridsStatesDic_.size());
    if (added) gridsStatesDic_.push_back({grid, {}});
    return gridsStatesDic_[it->second].states;
}

}  // namespace framework
