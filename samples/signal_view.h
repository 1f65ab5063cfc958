// Where a row's signal view lies in the editor: the loop markers are pointer positions in
// it, and its columns are the columns of the sample outline. These are the position and
// size of every row's "sigWin" control.
#pragma once

namespace velmora {

constexpr int kSignalViewX = 76;
constexpr int kSignalViewWidth = 176;
constexpr int kSignalViewHeight = 84;
// Half the height of the outline in pixels: (height - 20) div 2.
constexpr int kSignalViewScale = (kSignalViewHeight - 20) / 2;

}  // namespace velmora
