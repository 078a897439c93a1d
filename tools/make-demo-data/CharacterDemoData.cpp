// The pictures the character screens show beside names and items: the status marks of the
// status sheet. Eight item categories (sword, axe, staff, armour, clothes, shield, ring and the
// special items) lead the item rows of the lists and the status window; the party, training and
// death marks stand behind the names of the character lists. The portraits the creation and
// status windows frame are the town's portrait sheets (C_STATP0..3.DAT).
#include <cstdint>
#include <iostream>
#include <string>

#include "DemoFolder.h"

namespace {

// The status marks' row of the status sheet: 16 pictures of 16 x 16 at rows 240..255.
constexpr int kSheetWidth = 256;
constexpr int kMarksRow = 240;
constexpr uint8_t kClear = 248;

// Stored colours 16..31 land on the text colours 240..255 (31 on 238).
uint8_t Colour(char c) {
    switch (c) {
        case '#': return 25;  // black outline
        case 'w': return 22;  // white
        case 'y': return 17;  // yellow
        case 'o': return 18;  // orange
        case 'g': return 19;  // green
        case 'c': return 20;  // cyan
        case 'd': return 21;  // gold
        case 's': return 28;  // light steel
        case 'm': return 29;  // mid grey
        case 'k': return 30;  // dark grey
        case 'b': return 26;  // blue
        case 'r': return 31;  // red
        default: return kClear;
    }
}

using Art = const char* const[16];

// 0xFFF1 + n, in the order of the item categories, then 0xFFF9 (spare), the party, training and
// death marks.
Art kSword = {"..............#.", ".............#s#", "............#s#.", "...........#s#..", "..........#s#...",
              ".........#s#....", "........#s#.....", ".......#s#......", "..#...#s#.......", "..##.#s#........",
              "...##s#.........", "...#d#..........", "..#d##..........", ".#d#.##.........", "#d#...#.........",
              ".#.............."};
Art kAxe = {"......#####.....", ".....#sssss#....", "....#sssssss#...", "....#ssss#dd#...", ".....#ss#d#s#...",
            "......##d#ss#...", ".......#d#s#....", "......#d#.#.....", ".....#d#........", "....#d#.........",
            "...#d#..........", "..#d#...........", ".#d#............", "#d#.............", ".#..............",
            "................"};
Art kStaff = {"...........###..", "..........#ccc#.", "..........#cwc#.", "..........#ccc#.", ".........#d###..",
              "........#d#.....", ".......#d#......", "......#d#.......", ".....#d#........", "....#d#.........",
              "...#d#..........", "..#d#...........", ".#d#............", "#d#.............", ".#..............",
              "................"};
Art kArmour = {"................", "..###......###..", ".#sss######sss#.", ".#ssssssssssss#.", ".#ssssmmmmssss#.",
               "..#sssmssmsss#..", "...#ssmssmss#...", "...#ssssssss#...", "...#smmmmmms#...", "...#ssssssss#...",
               "...#ssssssss#...", "...#smmmmmms#...", "...#ssssssss#...", "....########....", "................",
               "................"};
Art kClothes = {"................", "...####..####...", "..#bbbb##bbbb#..", ".#bbbbbbbbbbbb#.", "#bbbb#bbbb#bbbb#",
                "#bbb##bbbb##bbb#", ".###.#bbbb#.###.", ".....#bbbb#.....", ".....#bddb#.....", ".....#bbbb#.....",
                "....#bbbbbb#....", "....#bbbbbb#....", "...#bbbbbbbb#...", "...##########...", "................",
                "................"};
Art kShield = {"................", "..############..", ".#ssssssssssss#.", ".#sbbbbddbbbbs#.", ".#sbbbbddbbbbs#.",
               ".#sbbbbddbbbbs#.", ".#sddddddddddds#", ".#sbbbbddbbbbs#.", "..#sbbbddbbbs#..", "..#sbbbddbbbs#..",
               "...#sbbddbbs#...", "....#sbddbs#....", ".....#sdds#.....", "......#ss#......", ".......##.......",
               "................"};
Art kRing = {"................", "......####......", ".....#cwcc#.....", "......#cc#......", ".......##.......",
             ".....######.....", "....#dddddd#....", "...#dd####dd#...", "..#dd#....#dd#..", "..#d#......#d#..",
             "..#d#......#d#..", "..#dd#....#dd#..", "...#dd####dd#...", "....#dddddd#....", ".....######.....",
             "................"};
Art kSpecial = {"................", "......####......", "......#mm#......", "......#ww#......", ".....##ww##.....",
                "....#wwwwww#....", "...#wggggggw#...", "...#gggggggg#...", "...#gggwwggg#...", "...#ggwwwwgg#...",
                "...#gggwwggg#...", "...#gggggggg#...", "....#gggggg#....", ".....######.....", "................",
                "................"};
Art kParty = {"................", "..#.............", "..##########....", "..#rrrrrrrrr#...", "..#rrrwwrrrr#...",
              "..#rrwwwwrrr#...", "..#rrrwwrrrr#...", "..#rrrrrrrrr#...", "..##########....", "..#.............",
              "..#.............", "..#.............", "..#.............", "..#.............", ".###............",
              "................"};
Art kTraining = {"................", "................", "................", "................", ".###........###.",
                 "#sss#......#sss#", "#sss########sss#", "#sssmmmmmmmmsss#", "#sss########sss#", "#sss#......#sss#",
                 ".###........###.", "................", "................", "................", "................",
                 "................"};
Art kDead = {"................", "......####......", "......#ww#......", "......#ww#......", "..#####ww#####..",
             "..#wwwwwwwwwww#.", "..#####ww#####..", "......#ww#......", "......#ww#......", "......#ww#......",
             "......#ww#......", "......#ww#......", "......#ww#......", "....##kkkk##....", "...#kkkkkkkk#...",
             "................"};

struct Mark {
    int cell;
    const char* const* art;
};
const Mark kMarks[] = {
    {0, kSword}, {1, kAxe},       {2, kStaff},   {3, kArmour},  {4, kClothes}, {5, kShield},
    {6, kRing},  {7, kSpecial},   {9, kParty},   {10, kTraining}, {11, kDead},
};

}  // namespace

bool AddCharacterDemoData(DemoFolder& demo) {
    for (datakit::ArchiveMember& member : demo.town) {
        if (member.name != "C_STATBAF.DAT") continue;
        if (member.data.size() < static_cast<size_t>(kSheetWidth) * (kMarksRow + 16)) break;
        for (const Mark& mark : kMarks) {
            for (int y = 0; y < 16; ++y) {
                for (int x = 0; x < 16; ++x) {
                    member.data[static_cast<size_t>(kMarksRow + y) * kSheetWidth + 16 * mark.cell + x] =
                        Colour(mark.art[y][x]);
                }
            }
        }
        return true;
    }
    std::cerr << "make-demo-data: the status sheet must be made before the character marks\n";
    return false;
}
