/*
 * Sets actor 0's pixel position and cell together and rewinds the view, so field tests begin from
 * one known scroll state.
 */
#include "support/GameSupport.h"

#include "field/Actor.h"
#include "field/FieldView.h"

namespace testsupport {

void PlaceLeader(int x, int y, int col, int row) {
    Actor& leader = ActorTable[0];
    leader.x = x;
    leader.y = y;
    leader.col = col;
    leader.row = row;
    LastScrollColumn = 100;
    ScrollPos = 0;
    AutoScroll = 0;
}

}  // namespace testsupport
