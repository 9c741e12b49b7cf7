/*
 * Builds each opening from one half: the helpers append pieces to a flat list, and mirroredHalves
 * then writes every entry twice, once for each seat. Only black's rows are spelled out, so an edit
 * here changes both sides alike. The half must stay within rows 0 to 8, because nothing here wraps
 * a row.
 */
#include "games/chinese_chess/loop/loop_init_config.h"

#include <array>
#include <initializer_list>
#include <vector>

namespace games::chinese_chess::loop {
namespace {

using enum ChinesePieceType;

using BackRank = std::array<ChinesePieceType, 9>;

struct HalfPiece {
    int x;
    int y;
    ChinesePieceType kind;
};

// Black's half is given; red's is the same moved nine rows along the ring.
framework::ChessLayout<ChinesePieceType> mirroredHalves(const std::vector<HalfPiece>& blackHalf,
                                                        const std::string& black,
                                                        const std::string& red) {
    framework::ChessLayout<ChinesePieceType> layout;
    for (const HalfPiece& p : blackHalf) {
        layout[{p.x, p.y}] = {black, p.kind};
        // The back rank on row 5 gives red's on row 14, and soldiers on row 8 land on 17, the
        // ring's last row.
        layout[{p.x, p.y + 9}] = {red, p.kind};
    }
    return layout;
}

void addRow(std::vector<HalfPiece>& half, int y, ChinesePieceType kind,
            std::initializer_list<int> columns) {
    for (int x : columns) half.push_back({x, y, kind});
}

void addBackRank(std::vector<HalfPiece>& half, int y, const BackRank& rank) {
    for (int x = 0; x < 9; ++x) half.push_back({x, y, rank[x]});
}

// Soldiers on both outer rows of the half, facing outwards.
void addSoldiers(std::vector<HalfPiece>& half) {
    // onGameStart picks a soldier's direction from these rows and their red copies, 11 and 17; any
    // other start row would leave allowedDir unchanged.
    addRow(half, 2, 卒, {0, 2, 4, 6, 8});
    addRow(half, 8, 卒, {0, 2, 4, 6, 8});
}

}  // namespace

framework::ChessLayout<ChinesePieceType> LoopChineseChessInitConfig::GetInitConfigs(
    const std::string& blackPawnName, const std::string& redPawnName) const {
    std::vector<HalfPiece> half;
    addSoldiers(half);
    addRow(half, 3, 炮, {1, 7});
    addBackRank(half, 5, {车, 马, 象, 士, 将, 士, 象, 马, 车});
    addRow(half, 7, 炮, {1, 7});
    return mirroredHalves(half, blackPawnName, redPawnName);
}

framework::ChessLayout<ChinesePieceType> LoopChineseChessMaCheExInitConfig::GetInitConfigs(
    const std::string& blackPawnName, const std::string& redPawnName) const {
    std::vector<HalfPiece> half;
    addSoldiers(half);
    // These horses flank the chariots of row 5 along files 0 and 8, one row to each side.
    addRow(half, 4, 马, {0, 8});
    addBackRank(half, 5, {车, 炮, 象, 士, 将, 士, 象, 炮, 车});
    addRow(half, 6, 马, {0, 8});
    return mirroredHalves(half, blackPawnName, redPawnName);
}

}  // namespace games::chinese_chess::loop
