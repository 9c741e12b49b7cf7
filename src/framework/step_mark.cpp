/*
 * Writes and reads the numbers that name a step's marked cell. The two cell formatters use only
 * the front of the list and return an empty text when the list is empty or its front is null.
 */
#include "framework/step_mark.h"

#include <charconv>

#include "framework/chess_grid_base.h"
#include "framework/chessboard_2d_base.h"
#include "platform/core/transform.h"

namespace framework {

std::string FormatStepMark(const std::vector<int>& numbers) {
    std::string out;
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) out += '|';
        out += std::to_string(numbers[i]);
    }
    return out;
}

std::optional<std::vector<int>> ParseStepMark(std::string_view mark) {
    std::vector<int> numbers;
    // The loop below would take an empty text for one empty part and reject it.
    if (mark.empty()) return numbers;
    while (true) {
        size_t bar = mark.find('|');
        // When no bar is left, substr takes the whole rest, so the last number goes through the
        // same checks.
        std::string_view part = mark.substr(0, bar);
        int value = 0;
        auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        // from_chars stops at the first character that is not part of the number, so the end test
        // rejects "3x"; the empty test rejects "3|", and a number too large for int sets error.
        if (part.empty() || error != std::errc() || end != part.data() + part.size())
            return std::nullopt;
        numbers.push_back(value);
        if (bar == std::string_view::npos) return numbers;
        mark.remove_prefix(bar + 1);
    }
}

std::string ColumnRowStepMark(const std::vector<ChessGridBase*>& marks) {
    if (marks.empty() || marks.front() == nullptr) return "";
    const ChessGridBase& cell = *marks.front();
    return FormatStepMark({cell.coord.x, cell.coord.y});
}

std::string BoardColumnRowStepMark(const std::vector<ChessGridBase*>& marks) {
    if (marks.empty() || marks.front() == nullptr) return "";
    const ChessGridBase& cell = *marks.front();
    const Chessboard2DBase* board = cell.ParentBoard();
    // A cell without a board, or whose board has no transform, counts as board 0.
    int boardIndex = board && board->chessboardTrans ? board->chessboardTrans->siblingIndex() : 0;
    return FormatStepMark({boardIndex, cell.coord.x, cell.coord.y});
}

}  // namespace framework
