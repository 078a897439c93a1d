/*
 * Lays out the item lists of the town windows in one static pool, where each window id owns a run
 * of consecutive items. The fill functions write through SetTownItem, which checks the index
 * against the window's capacity and finds the run through TownMenuList. FillTownMenuLists first
 * marks the lists as empty and then writes the fixed texts, leaving items with only an end code
 * where current data goes later. The main menu's highlight and colours are set apart from its
 * texts, from the saved roster, party and adventure state, so they have to be applied after the
 * lists are laid out.
 */
#include "town/TownMenus.h"

#include <array>
#include <cstring>
#include <string>

#include "gamedata/Jobs.h"
#include "gamedata/SaveGame.h"
#include "gamedata/SavedState.h"
#include "town/NameEntry.h"
#include "town/StatusWindow.h"
#include "town/TownMenuLinks.h"
#include "town/TownState.h"
#include "ui/Glyphs.h"
#include "ui/Sjis.h"

namespace {

// Items each window's list holds. Most lists are short; the name grid, the job list, the status
// window and the scenario description are long.
constexpr uint32_t kDefaultCapacity = 64;

// Evaluated at compile time, because the size of the pool depends on it. Each id gets the default
// first, so a window without a line of its own still has room.
constexpr std::array<uint16_t, kTownListCount> Capacities() {
    std::array<uint16_t, kTownListCount> c{};
    for (uint16_t& n : c) n = kDefaultCapacity;
    c[kWindowStatus] = 128;
    // The grid needs 251 items: 25 columns by 10 rows make 250 cells, and the end mark takes index
    // 250.
    c[kWindowNameGrid] = 256;
    c[kWindowJobs] = 64;
    c[kWindowScenarioText] = 512;  // one item per line piece
    return c;
}
constexpr std::array<uint16_t, kTownListCount> kCapacity = Capacities();

constexpr uint32_t TotalCapacity() {
    uint32_t sum = 0;
    for (uint16_t n : kCapacity) sum += n;
    return sum;
}

// The lists lie back to back with no gap, so a write past one window's capacity would land in the
// first items of the next window. Writers that use TownMenuList directly have to keep to the
// capacity themselves.
MenuItem pool[TotalCapacity()];

// Adds up the capacities of the lower ids: behind two lists of 64 items the third starts at 128.
// The id must be below kTownListCount, which TownMenuList checks before it calls this.
uint32_t FirstItem(WindowId id) {
    uint32_t first = 0;
    for (uint32_t i = 0; i < id; ++i) first += kCapacity[i];
    return first;
}

constexpr int32_t kNone = kValueNone;

// Source texts are UTF-8 and are turned into Shift-JIS here. The result of SetTownItem is dropped,
// so an index past the list's capacity writes nothing and gives no sign of it; raise the capacity
// when a list grows.
void Item(WindowId id, uint32_t index, const char* utf8, uint32_t attr, int32_t column, int32_t row,
          int32_t value = kNone) {
    SetTownItem(id, index, MenuText(Sjis(utf8)), attr, column, row, value);
}

// Makes an item of a single code instead of a text. With MenuCode::End the item shows no text but
// already has its position, colour and value, ready for its owner to fill.
void Code(WindowId id, uint32_t index, MenuCode code, uint32_t attr, int32_t column, int32_t row,
          int32_t value = kNone) {
    SetTownItem(id, index, MenuText(code), attr, column, row, value);
}

// The mark takes up an item of its own, so a list of n items needs a capacity of at least n + 1.
void End(WindowId id, uint32_t index) { Code(id, index, MenuCode::End, 0, 0, 0); }

// Counts on from Portrait0, so the portrait codes must stay consecutive; the callers here use 0 to
// 4.
MenuCode Button(int n) { return static_cast<MenuCode>(static_cast<int>(MenuCode::Portrait0) + n); }

// ---- the main menu
const char* const kMainMenuTexts[kMainMenuCommands] = {
    "冒険に出発する　　　", "町へ行く　　　　　　", "倉庫へ行く　　　　　", "パーティーを見る　　",
    "パーティーを編成　　", "パーティーを解散　　", "ＳＡＶＥ　　　　　　", "ＬＯＡＤ　　　　　　",
    "職業を変える　　　　", "時間を進める　　　　", "所持金を分ける　　　", "キャラクターを見る　",
    "キャラクターを作成　", "キャラクターを削除　", "システム設定　　　　", "ゲームを終了する　　",
};
// Rows 0, 4 and 8 are left out because the group headings stand there. Command 11 goes to the
// right half, at row kMainMenuRows[11 % 8] = 5, just below the heading in row 4.
constexpr int32_t kMainMenuRows[8] = {1, 2, 3, 5, 6, 7, 9, 10};

void FillMainMenu() {
    for (uint32_t k = 0; k < kMainMenuCommands; ++k) {
        // Index and value are both the command number. HighlightMainMenuCommand and
        // UpdateMainMenuAvailability rely on this when they index the list by command, so the
        // headings have to come after the commands.
        Item(kWindowMainMenu, k, kMainMenuTexts[k], kAttrNormal, k < 8 ? 1 : 11, kMainMenuRows[k % 8],
             static_cast<int32_t>(k));
    }
    Item(kWindowMainMenu, 16, "移動", kAttrHeading, 0, 0);
    Item(kWindowMainMenu, 17, "パーティー", kAttrHeading, 0, 4);
    Item(kWindowMainMenu, 18, "データ", kAttrHeading, 0, 8);
    Item(kWindowMainMenu, 19, "その他", kAttrHeading, 10, 0);
    Item(kWindowMainMenu, 20, "キャラクター", kAttrHeading, 10, 4);
    Item(kWindowMainMenu, 21, "システム", kAttrHeading, 10, 8);
    End(kWindowMainMenu, 22);
}

// ---- simple menus: one column of choices, the last one with its own colour and value
struct SimpleMenu {
    WindowId id;
    // Places without a text are null, and the first null ends the menu. The trainings use all 12
    // places, so there the end of the array stops the loop.
    std::array<const char*, 12> items;
    const char* last;
    uint32_t lastAttr;
    // Kept apart from the row number, so that the last row can mean cancel, back or no, wherever
    // it stands.
    int32_t lastValue;
};

const SimpleMenu kSimpleMenus[] = {
    {kWindowFacilities,
     {"武器と防具の店　", "魔法使いの家　　", "薬屋　　　　　　", "寺院　　　　　　", "長老の家　　　　",
      "城の謁見室　　　", "道場　　　　　　", "魔法学院　　　　"},
     "キャンセル　　　", kAttrHeading, kValueCancel},
    {kWindowWizard, {"魔法をかけてください", "呪いを解いてください", "死者を復活してほしい", "依頼品を返してほしい"},
     "キャンセル　　　　　", kAttrHeading, kValueBack},
    {kWindowMedicineShop, {"ハーブを調合したい　", "薬を売ってほしい　　"}, "キャンセル　　　　　", kAttrHeading, kValueBack},
    {kWindowTemple, {"懺悔をしたい　　　　", "祈りを捧げたい　　　", "死者を蘇らせたい　　", "２０ＧＯＬＤ寄付する"},
     "キャンセル　　　　　", kAttrHeading, kValueBack},
    {kWindowElder, {"持ち物を調べてほしい", "持ち物の名前を変更　"}, "キャンセル　　　　　", kAttrHeading, kValueBack},
    {kWindowDojo, {"修行をさせてください"}, "キャンセル　　　　　", kAttrHeading, kValueBack},
    {kWindowTrainings,
     {"武器を使いこなしたい", "魔法を使いこなしたい", "敵の攻撃をかわしたい", "魔法をかわしたい　　",
      "腕力をつけたい　　　", "罠をうまくはずしたい", "人と上手に話したい　", "アイテムを知りたい　",
      "罠を知りたい　　　　", "モンスターを知りたい", "ハーブを調合したい　", "星の知識を深めたい"},
     "キャンセル　　　　　", kAttrHeading, kValueBack},
    {kWindowYesNo, {"は　い"}, "いいえ", kAttrNormal, kAnswerNo},
    {kWindowRequest, {"お願いします　　"}, "やっぱりやめます", kAttrNormal, kValueBack},
    {kWindowRace, {"ＦＩＧＨＴＥＲ", "ＷＩＺＡＲＤ　", "ＤＷＡＲＦ　　", "ＥＬＦ　　　　"}, "キャンセル", kAttrHeading,
     kValueCancel},
    {kWindowSex, {"ＭＡＬＥ　　", "ＦＥＭＡＬＥ"}, "キャンセル", kAttrHeading, kValueCancel},
    {kWindowAcademy, {"魔法の効果を知りたい", "魔法作成例を知りたい", "魔法をかけてください"}, "キャンセル　　　　　",
     kAttrHeading, kValueBack},
    {kWindowMagicKinds, {"攻撃魔法　", "防御魔法　", "治癒魔法　", "変換魔法　"}, "キャンセル", kAttrHeading, kValueBack},
};

// Each text's index, row and value are the same number. In the yes/no window the first text
// therefore gets 0, which has to equal kAnswerYes, and the last row follows at index 1 with
// kAnswerNo.
void FillSimpleMenu(const SimpleMenu& menu) {
    uint32_t n = 0;
    for (const char* text : menu.items) {
        if (text == nullptr) break;
        Item(menu.id, n, text, kAttrNormal, 0, static_cast<int32_t>(n), static_cast<int32_t>(n));
        ++n;
    }
    // Here n is the number of texts found, so the last row comes directly below them: for the
    // trainings it is index and row 12, with the end mark at 13.
    Item(menu.id, n, menu.last, menu.lastAttr, 0, static_cast<int32_t>(n), menu.lastValue);
    End(menu.id, n + 1);
}

// ---- herb mixing
void FillHerbMixList() {
    for (uint32_t i = 0; i < 8; ++i) {
        // Eight empty rows whose values 0 to 7 are their places on the page, not numbers of
        // mixtures. The ninth row, below them, has no value.
        Code(kWindowHerbMix, i, MenuCode::End, kAttrNormal, 0, static_cast<int32_t>(i), static_cast<int32_t>(i));
    }
    Code(kWindowHerbMix, 8, MenuCode::End, kAttrNormal, 0, 8);
    // The arrows' values 9 and 10 equal their indexes and stay clear of the row values 0 to 7.
    Code(kWindowHerbMix, 9, MenuCode::LeftArrow, kAttrHighlight, 4, 9, 9);
    Code(kWindowHerbMix, 10, MenuCode::RightArrow, kAttrHighlight, 6, 9, 10);
    Item(kWindowHerbMix, 11, "　", kAttrHighlight, 8, 9);
    Item(kWindowHerbMix, 12, "／", kAttrHighlight, 9, 9);
    Item(kWindowHerbMix, 13, "　", kAttrHighlight, 10, 9);
    End(kWindowHerbMix, 14);
}

void FillHerbStock() {
    const char* const herbs[5] = {"ベルベーヌ", "ラベンダー", "セージ", "ヒソップ", "セボリー"};
    // The items of one herb are not neighbours: name and first number alternate in 0 to 9, the
    // slashes are 11 to 15 and the second numbers 16 to 20. Sage, k = 2, has items 4, 5, 13 and
    // 18, all in row 3.
    for (int k = 0; k < 5; ++k) {
        Item(kWindowHerbStock, static_cast<uint32_t>(2 * k), herbs[k], kAttrNormal, 0, k + 1);
        Item(kWindowHerbStock, static_cast<uint32_t>(2 * k + 1), "０", kAttrHeading, 6, k + 1);
        Item(kWindowHerbStock, static_cast<uint32_t>(11 + k), "／", kAttrHeading, 7, k + 1);
        Item(kWindowHerbStock, static_cast<uint32_t>(16 + k), "０", kAttrHeading, 8, k + 1);
    }
    // The heading's own characters fall on columns 6, 7 and 8, so the first number is the amount
    // needed and the second the amount held.
    Item(kWindowHerbStock, 10, "　種　類　　要／持", kAttrHeading, 0, 0);
    End(kWindowHerbStock, 21);
}

// ---- one character's gold
void FillGoldBanner() {
    Code(kWindowGoldBanner, 0, MenuCode::End, kAttrNormal, 4, 0);
    Item(kWindowGoldBanner, 1, "所持金", kAttrNormal, 4, 1);
    // The amount goes between the label, which ends at column 6, and the unit at column 14, so it
    // has the seven cells 7 to 13.
    Code(kWindowGoldBanner, 2, MenuCode::End, kAttrHeading, 7, 1);
    Item(kWindowGoldBanner, 3, "ＧＯＬＤ", kAttrNormal, 14, 1);
    Code(kWindowGoldBanner, 4, Button(1), 0, 0, 0);
    Code(kWindowGoldBanner, 5, Button(2), 0, 0, 1);
    End(kWindowGoldBanner, 6);
}

// ---- the name entry grid, 25 columns by 10 rows
const char* const kNameGridRows[10] = {
    "あかさたなはまやらわがざだばぱぁゃ１２３４５６７８",
    "いきしちにひみ　りをぎじぢびぴぃゅ９０ＡＢＣＤＥＦ",
    "うくすつぬふむゆる　ぐずづぶぷぅょＧＨＩＪＫＬＭＮ",
    "えけせてねへめ　れ　げぜでべぺぇ　ＯＰＱＲＳＴＵＶ",
    "おこそとのほもよろんごぞどぼぽぉっＷＸＹＺａｂｃｄ",
    "アカサタナハマヤラワガザダバパァャｅｆｇｈｉｊｋｌ",
    "イキシチニヒミ　リヲギジヂビピィュｍｎｏｐｑｒｓｔ",
    "ウクスツヌフムユル　グズヅブプゥョｕｖｗｘｙｚ　　",
    "エケセテネヘメ　レ　ゲゼデベペェッ！？－＝・／＿ー",
    "オコソトノホモヨロンゴゾドボポォヴ　　　　　　　　",
};
constexpr uint32_t kGridColumns = 25;
constexpr uint32_t kGridRows = 10;

struct LabelPair {
    // A label is two characters wide and covers two grid cells in neighbouring columns. Their
    // numbers differ by 10, the number of rows: 179 is column 17, row 9, and 189 is column 18, row
    // 9.
    uint32_t first, second;
    const char* text;
    uint32_t attr;
    int32_t column, row;
};
const LabelPair kGridLabels[] = {
    {179, 189, "空白", kAttrHighlight, 17, 9}, {199, 209, "漢変", kAttrHerb, 19, 9},
    {219, 229, "戻る", kAttrHeading, 21, 9},   {239, 249, "決定", kAttrHighlight, 23, 9},
    {237, 247, "記号", kAttrHerb, 23, 7},
};

// Cells are numbered down the columns, although the texts are written along the rows: か, in column
// 1 and row 0, is number 10. A change to the numbering must also be made in kGridLabels.
void FillNameGrid() {
    for (uint32_t row = 0; row < kGridRows; ++row) {
        const char* sjis = Sjis(kNameGridRows[row]);
        for (uint32_t column = 0; column < kGridColumns; ++column) {
            const uint32_t n = column * kGridRows + row;
            // Each character takes two bytes in Shift-JIS, so cell `column` starts at byte 2 *
            // column. A row text must hold exactly 25 full-width characters; one half-width
            // character would shift the cells after it.
            SetTownItem(kWindowNameGrid, n, MenuText(sjis + 2 * column, 2), kAttrNormal, static_cast<int32_t>(column),
                        static_cast<int32_t>(row), static_cast<int32_t>(n));
        }
    }
    // Runs after the cells because it overwrites blank ones. Both items of a pair get the same
    // text at the same place, but each keeps its own cell number as its value.
    for (const LabelPair& pair : kGridLabels) {
        Item(kWindowNameGrid, pair.first, pair.text, pair.attr, pair.column, pair.row, static_cast<int32_t>(pair.first));
        Item(kWindowNameGrid, pair.second, pair.text, pair.attr, pair.column, pair.row, static_cast<int32_t>(pair.second));
    }
    End(kWindowNameGrid, kGridColumns * kGridRows);
}

// ---- jobs
constexpr size_t kJobNameBytes = 10;  // five full-width characters

// Jobs run down columns of 20 rows, and each column is five cells wide, the width to which shorter
// names are padded. Job 23 stands at column 5, row 3. A longer name is not cut and would run into
// the next column.
void FillJobs() {
    const char* space = Sjis("　");
    for (uint32_t n = 0; n < kJobCount; ++n) {
        std::string name = JobName(n);
        while (name.size() < kJobNameBytes) name += space;
        SetTownItem(kWindowJobs, n, MenuText(name), kAttrNormal, static_cast<int32_t>(5 * (n / 20)),
                    static_cast<int32_t>(n % 20), static_cast<int32_t>(n));
    }
    End(kWindowJobs, kJobCount);
}

const char* const kStatNames[7] = {"ＳＴＲ", "ＩＮＴ", "ＰＲＴ", "ＭＧＲ", "ＶＩＴ", "ＤＥＸ", "ＫＲＭ"};

// The figures are fixed texts that belong to no particular job. Names have even indexes from 2 and
// figures the odd ones after them: ＶＩＴ, k = 4, is item 10 with its figure in item 11, both in row
// 5.
void FillJobDetails() {
    const char* const values[7] = {"－２", "－３", "－４", "－５", "－６", "－７", "－８"};
    Item(kWindowJobDetails, 0, "年　収", kAttrNormal, 0, 0);
    Item(kWindowJobDetails, 1, "１０", kAttrHeading, 3, 0);
    for (uint32_t k = 0; k < 7; ++k) {
        Item(kWindowJobDetails, 2 + 2 * k, kStatNames[k], kAttrNormal, 0, static_cast<int32_t>(k + 1));
        Item(kWindowJobDetails, 3 + 2 * k, values[k], kAttrHeading, 3, static_cast<int32_t>(k + 1));
    }
    End(kWindowJobDetails, 16);
}

// ---- character creation
void FillCreation() {
    const WindowId id = kWindowCreation;
    Item(id, 0, "名前", kAttrHeading, 0, 0);
    Code(id, 1, MenuCode::End, kAttrNormal, 3, 0);
    Item(id, 2, "種族", kAttrHeading, 0, 2);
    Code(id, 3, MenuCode::End, kAttrNormal, 3, 2);
    Code(id, 4, MenuCode::End, kAttrHighlight, 3, 3);
    Item(id, 5, "ＢＯＮＵＳ", kAttrHeading, 0, 5);
    Code(id, 6, MenuCode::End, kAttrNormal, 5, 5);
    const char* const labels[8] = {"ＳＴＲ", "ＩＮＴ", "ＰＲＴ", "ＭＧＲ", "ＶＩＴ", "ＤＥＸ", "ＫＲＭ", "ＡＧＥ"};
    // Each of the eight entries takes four items: label, figure, left arrow and right arrow.
    // Labels have the values 1 to 4 on the left and 5 to 8 on the right; arrows have 20 to 27 and
    // 28 to 35. ＤＥＸ, k = 5, starts at item 27 in row 9, with label value 7 and arrow values 32 and
    // 33.
    for (int32_t k = 0; k < 8; ++k) {
        const uint32_t base = static_cast<uint32_t>(7 + 4 * k);
        const bool right = (k % 2) != 0;
        const int32_t row = 7 + k / 2;
        const int32_t labelValue = right ? 5 + k / 2 : 1 + k / 2;
        const int32_t arrowValue = right ? 27 + k : 20 + k;
        // The age starts one column earlier than the other figures on the right, which gives it
        // four cells before the arrows instead of three.
        const int32_t valueColumn = k == 7 ? 10 : (right ? 11 : 3);
        const int32_t arrowColumn = right ? 14 : 6;
        Item(id, base, labels[k], kAttrHeading, right ? 8 : 0, row, labelValue);
        Code(id, base + 1, MenuCode::End, kAttrNormal, valueColumn, row);
        Code(id, base + 2, MenuCode::LeftArrow, kAttrHighlight, arrowColumn, row, arrowValue);
        Code(id, base + 3, MenuCode::RightArrow, kAttrHighlight, arrowColumn + 1, row, arrowValue + 1);
    }
    // Value 9 follows on from the label values 1 to 8, and the colour label below takes 0. Its
    // arrows continue the arrow values with 36 and 37.
    Item(id, 39, "決　　定", kAttrNormal, 6, 11, 9);
    Code(id, 40, MenuCode::LeftArrow, kAttrHighlight, 11, 6, 36);
    Code(id, 41, MenuCode::RightArrow, kAttrHighlight, 14, 6, 37);
    for (int n = 0; n < 5; ++n) {
        Code(id, static_cast<uint32_t>(42 + n), Button(n), 0, 11, 1 + n);
    }
    Item(id, 47, "配色", kAttrHeading, 12, 6, 0);
    End(id, 48);
}

// ---- display and paged lists
void FillPartyList() {
    for (uint32_t i = 0; i < 4; ++i) {
        Code(kWindowParty, i, MenuCode::End, kAttrHighlight, 0, static_cast<int32_t>(i));
    }
    End(kWindowParty, 4);
}

void FillPagedTwelve() {
    for (uint32_t i = 0; i < 12; ++i) {
        Code(kWindowAcademyList, i, MenuCode::End, kAttrHighlight, 0, static_cast<int32_t>(i), static_cast<int32_t>(i));
    }
    Item(kWindowAcademyList, 12, "キャンセル　　　　　　", kAttrHeading, 0, 12, kValueBack);
    // Values 20 and 21 keep the arrows apart from the row values 0 to 11; they are not the items'
    // indexes.
    Code(kWindowAcademyList, 13, MenuCode::LeftArrow, kAttrHighlight, 4, 13, 20);
    Code(kWindowAcademyList, 14, MenuCode::RightArrow, kAttrHighlight, 6, 13, 21);
    Item(kWindowAcademyList, 15, "　", kAttrHighlight, 8, 13);
    Item(kWindowAcademyList, 16, "／", kAttrHighlight, 9, 13);
    Item(kWindowAcademyList, 17, "　", kAttrHighlight, 10, 13);
    End(kWindowAcademyList, 18);
}

void FillPassTime() {
    Item(kWindowPassTime, 0, "時間を進める", kAttrNormal, 6, 0, 0);
    Item(kWindowPassTime, 1, "キャンセル　", kAttrHeading, 4, 1, kValueCancel);
    // The number is three cells wide, so that the unit at column 3 and the arrows at 4 and 5
    // follow without a gap, ahead of the command text at column 6.
    Item(kWindowPassTime, 2, "　　１", kAttrHeading, 0, 0);
    Item(kWindowPassTime, 3, "年", kAttrNormal, 3, 0);
    Code(kWindowPassTime, 4, MenuCode::LeftArrow, kAttrHighlight, 4, 0, 4);
    Code(kWindowPassTime, 5, MenuCode::RightArrow, kAttrHighlight, 5, 0, 5);
    End(kWindowPassTime, 6);
}

void FillSystemSettings() {
    const char* const rows[6] = {"ヘルプ表示　　", "ＢＧＭ　　　　", "効果音　　　　",
                                 "音量　　　　　", "ＣＤ入れ替え　", "サウンドモード"};
    const char* blank = "　　　　　　　　　　　";
    for (int32_t k = 0; k < 6; ++k) {
        Item(kWindowSettings, static_cast<uint32_t>(k), rows[k], kAttrNormal, 0, k, k);
    }
    // Items 6 to 8, 12, 19 and 20 share one place, beside the sound mode row, and are blank here.
    // They also hold the indexes around the switches, so taking one out would shift the numbering.
    Item(kWindowSettings, 6, blank, kAttrHighlight, 7, 5);
    Item(kWindowSettings, 7, blank, kAttrHighlight, 7, 5);
    Item(kWindowSettings, 8, blank, kAttrHeading, 7, 5);
    // Only the first three rows are switches with arrows. The sound effect row, k = 2, shows its
    // state in item 11 and has arrows in items 17 and 18 with the values 14 and 15.
    for (int32_t k = 0; k < 3; ++k) {
        Item(kWindowSettings, static_cast<uint32_t>(9 + k), "Ｏ　Ｎ", kAttrHeading, 7, k);
        Code(kWindowSettings, static_cast<uint32_t>(13 + 2 * k), MenuCode::LeftArrow, kAttrHighlight, 10, k, 10 + 2 * k);
        Code(kWindowSettings, static_cast<uint32_t>(14 + 2 * k), MenuCode::RightArrow, kAttrHighlight, 11, k, 11 + 2 * k);
    }
    Item(kWindowSettings, 12, blank, kAttrHighlight, 7, 5);
    Item(kWindowSettings, 19, blank, kAttrHighlight, 7, 5);
    Item(kWindowSettings, 20, blank, kAttrHighlight, 7, 5);
    End(kWindowSettings, 21);
}

void FillVolume() {
    Item(kWindowVolume, 0, "ＢＧＭ", kAttrNormal, 0, 0, 0);
    Item(kWindowVolume, 1, "効果音", kAttrNormal, 0, 1, 1);
    // Both bars are nine cells wide, columns 3 to 11, and end just before the arrows at 12 and 13.
    // One starts hollow and the other solid, whatever the volumes are.
    Item(kWindowVolume, 2, "□□□□□□□□□", kAttrHeading, 3, 0);
    Item(kWindowVolume, 3, "■■■■■■■■■", kAttrHeading, 3, 1);
    Code(kWindowVolume, 4, MenuCode::LeftArrow, kAttrHighlight, 12, 0, 2);
    Code(kWindowVolume, 5, MenuCode::RightArrow, kAttrHighlight, 13, 0, 3);
    Code(kWindowVolume, 6, MenuCode::LeftArrow, kAttrHighlight, 12, 1, 4);
    Code(kWindowVolume, 7, MenuCode::RightArrow, kAttrHighlight, 13, 1, 5);
    End(kWindowVolume, 8);
}

void FillScenarioList() {
    for (uint32_t i = 0; i < 7; ++i) {
        Code(kWindowScenarios, i, MenuCode::End, kAttrNormal, 0, static_cast<int32_t>(i));
    }
    // The seven rows above carry no value, so in this list only the arrows have one.
    Code(kWindowScenarios, 7, MenuCode::LeftArrow, kAttrHighlight, 4, 7, 10);
    Code(kWindowScenarios, 8, MenuCode::RightArrow, kAttrHighlight, 6, 7, 11);
    Item(kWindowScenarios, 9, "　　", kAttrHighlight, 8, 7);
    Item(kWindowScenarios, 10, "／", kAttrHighlight, 10, 7);
    Item(kWindowScenarios, 11, "　　", kAttrHighlight, 11, 7);
    for (int32_t k = 0; k < 6; ++k) {
        Item(kWindowScenarios, static_cast<uint32_t>(12 + k), "　", kAttrNormal, 16, k);
    }
    End(kWindowScenarios, 18);
}

// Holds the question alone: no item has a value, so the answer cannot be chosen from this list.
void FillQuitQuestion() {
    Item(kWindowQuit, 0, "ゲームを終了します", kAttrNormal, 0, 0);
    Item(kWindowQuit, 1, "よろしいですか？", kAttrNormal, 0, 1);
    End(kWindowQuit, 2);
}

// Index, column and value are the same number for all 18 items, with the arrows following the 16
// cells as 16 and 17.
void FillKanaRow() {
    for (int32_t k = 0; k < 16; ++k) {
        Item(kWindowKanaRow, static_cast<uint32_t>(k), "　", kAttrNormal, k, 0, k);
    }
    Code(kWindowKanaRow, 16, MenuCode::LeftArrow, kAttrHighlight, 16, 0, 16);
    Code(kWindowKanaRow, 17, MenuCode::RightArrow, kAttrHighlight, 17, 0, 17);
    End(kWindowKanaRow, 18);
}

void FillSmallDisplays() {
    Item(kWindowPlaceBanner, 0, "場所", kAttrNormal, 0, 0);
    End(kWindowPlaceBanner, 1);
    Item(kWindowItemMagic, 0, "魔法：　　　　　　　　　　　", kAttrHeading, 0, 0);
    // Seven signs, each followed by a dash: sign k is at cell 2 * k and its dash one further on,
    // so 木, k = 2, has its dash at cell 5.
    Item(kWindowItemMagic, 1, "火－水－木－月－太－金－土－", kAttrHighlight, 0, 1);
    End(kWindowItemMagic, 2);
    Item(kWindowWarehouse, 0, "－－－－－－－－－－－", kAttrNormal, 0, 0);
    End(kWindowWarehouse, 1);
    Item(kWindowLevelPanel, 0, "ＬＥＶＥＬ", kAttrHeading, 0, 0);
    Code(kWindowLevelPanel, 1, MenuCode::End, kAttrNormal, 5, 0);
    Item(kWindowLevelPanel, 2, "ＨＰ", kAttrHeading, 0, 1);
    Code(kWindowLevelPanel, 3, MenuCode::End, kAttrNormal, 2, 1);
    Item(kWindowLevelPanel, 4, "ＭＰ", kAttrHeading, 0, 2);
    Code(kWindowLevelPanel, 5, MenuCode::End, kAttrNormal, 4, 2);
    End(kWindowLevelPanel, 6);
}

}  // namespace

// The pointer leads into the static pool, so it stays valid when the lists are laid out again,
// though the items behind it change.
MenuItem* TownMenuList(WindowId id) { return id < kTownListCount ? pool + FirstItem(id) : nullptr; }

uint32_t TownMenuCapacity(WindowId id) { return id < kTownListCount ? kCapacity[id] : 0; }

bool SetTownItem(WindowId id, uint32_t index, MenuText text, uint32_t attr, int32_t column,
                 int32_t row, int32_t value) {
    // The capacity is 0 for an id past the table, so this one test also refuses a bad id before
    // the null list would be indexed.
    if (index >= TownMenuCapacity(id)) {
        return false;
    }
    SetMenuItem(TownMenuList(id)[index], text, attr, column, row, value);
    return true;
}

void EmptyTownItem(WindowId id, uint32_t index) {
    if (index < TownMenuCapacity(id)) {
        MenuItem& item = TownMenuList(id)[index];
        // The end mark and the count of 0 both say that the item is empty, and have to be changed
        // together.
        item.glyph[0] = kGlyphEnd;
        item.count = 0;
    }
}

void FillTownMenuLists() {
    // Lists that nothing below lays out start empty, so no window ever reads a stale list.
    for (uint32_t id = 0; id < kTownListCount; ++id) {
        // Writes item 0 only; the items behind it keep their old contents. This has to run before
        // the fill functions, as it would cut off a list already laid out.
        End(static_cast<WindowId>(id), 0);
    }
    // Sets the commands back to the normal colour, so UpdateMainMenuAvailability has to run again
    // afterwards for the greyed ones to show.
    FillMainMenu();
    for (const SimpleMenu& menu : kSimpleMenus) {
        FillSimpleMenu(menu);
    }
    FillHerbMixList();
    FillHerbStock();
    End(kWindowCharacters, 0);
    BuildStatusWindowTemplates();
    FillGoldBanner();
    FillNameGrid();
    FillJobs();
    FillJobDetails();
    FillCreation();
    FillPartyList();
    FillPagedTwelve();
    FillPassTime();
    FillSystemSettings();
    FillVolume();
    FillScenarioList();
    FillQuitQuestion();
    FillKanaRow();
    BuildKanaTables();
    FillSmallDisplays();
}

// The command is not checked and must be below kMainMenuCommands: 16 would mark a heading, which
// the loop does not clear on the next call.
void HighlightMainMenuCommand(uint32_t command) {
    MenuItem* menu = TownMenuList(kWindowMainMenu);
    for (uint32_t k = 0; k < kMainMenuCommands; ++k) {
        menu[k].highlight = 0;
    }
    menu[command].highlight = 1;
}

void ChooseMainMenuStart() {
    uint32_t start = kCommandCreate;
    // Tested first, so a pending year leads to SAVE even when a save exists or the last adventure
    // failed.
    if (YearPending != 0) {
        start = kCommandSave;
    } else if (AnySaveExists() || ScenarioFailed != 0) {
        start = kCommandLoad;
    }
    HighlightMainMenuCommand(start);
}

// The dead are counted from the roster itself: building a list only to count would overwrite
// the character list the handler may still use.
void UpdateMainMenuAvailability() {
    // The count is limited to the size of the roster array, so a larger saved number cannot make
    // the loop read past its end.
    const uint32_t roster = Saved.rosterCount < kRosterSize ? Saved.rosterCount : kRosterSize;
    uint32_t dead = 0;
    for (uint32_t i = 0; i < roster; ++i) {
        if (Saved.roster[i].Dead()) ++dead;
    }
    const bool noParty = Saved.partyCount == 0;
    const bool noRoster = roster == 0;
    // True when there is no living character: with five on the roster, five dead gives true and
    // four dead gives false.
    const bool nobodyAble = noRoster || dead == roster;
    // In the order of kMainMenuTexts, so a command that moves there has to move here too. With an
    // empty roster and no party, only SAVE, LOAD, character creation, the settings and quitting
    // stay normal.
    const bool greyed[kMainMenuCommands] = {
        noParty,    nobodyAble, nobodyAble, noParty,  nobodyAble,     noParty,  false,    false,
        nobodyAble, noRoster,   noRoster,   noRoster, roster == kRosterSize, noRoster, false, false,
    };
    MenuItem* menu = TownMenuList(kWindowMainMenu);
    for (uint32_t k = 0; k < kMainMenuCommands; ++k) {
        // Only the colour changes; a greyed command keeps its text and value. The headings from
        // item 16 on are left alone.
        menu[k].attr = greyed[k] ? kAttrGreyed : kAttrNormal;
    }
}
