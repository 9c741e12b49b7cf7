// The text that names the last move's cell in a replay step: plain decimal numbers joined by
// "|" ("3|7", "1|3|7"), or "" when no cell is marked.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace framework {

class ChessGridBase;

std::string FormatStepMark(const std::vector<int>& numbers);
// The numbers of a step mark; an empty list for ""; none when the text is not such a mark.
std::optional<std::vector<int>> ParseStepMark(std::string_view mark);

// "column|row" of the first marked cell, or "".
std::string ColumnRowStepMark(const std::vector<ChessGridBase*>& marks);
// "board|column|row" of the first marked cell, the board being the position of the cell's
// board object among its siblings; "" when nothing is marked.
std::string BoardColumnRowStepMark(const std::vector<ChessGridBase*>& marks);

}  // namespace framework
