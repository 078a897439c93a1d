// The help line along the bottom of the town screen and the scenario picture beside the scenario
// list. Both live on the front-layer surface and are blitted onto every frame, so they are drawn
// only when they change.
#include <cstring>

#include "engine/Display.h"
#include "engine/MemoryBlocks.h"
#include "engine/Palette.h"
#include "engine/Settings.h"
#include "engine/BlockLock.h"
#include "gamedata/SavedState.h"
#include "town/TownScreen.h"
#include "town/TownState.h"
#include "ui/MenuItem.h"
#include "ui/Sjis.h"
#include "ui/TownWindows.h"

namespace {

// One screen is 640 × 480 one-byte pixels, which gives the 307200 bytes asked for at each block
// lock. The help line takes rows 448 to 463, so a lock of the full size covers the whole band.
constexpr int kScreenW = 640;
constexpr size_t kScreenBytes = 307200;
constexpr int kHelpTop = 448;
constexpr int kHelpRows = 16;

// The numbers returned by HelpFor are positions in this array, so a text inserted in the middle
// shifts the meaning of every later number. Entries 21 and 25 have the same wording but separate
// uses: 21 for the main menu, 25 for the facility menus.
const char* const kHelpTexts[kHelpTextCount] = {
    "はじめてプレイする場合は「キャラクターを作成」を選択してください。",
    "シナリオを選択してください。",
    "町へ行くキャラクターを選択してください。",
    "倉庫へ行くキャラクターを選択してください。",
    "ステータスを見るパーティーキャラクターを選択してください。",
    "パーティーに加えるキャラクターを選択してください。",
    "パーティーを解散します。",
    "セーブするデータを選択してください。",
    "ロードするデータを選択してください。",
    "職業を変えるキャラクターを選択してください。",
    "進める時間を調整してください。",
    "所持金を集めたいキャラクターを選択してください。",
    "ステータスを見るキャラクターを選択してください。",
    "名前を入力してください。",
    "削除するキャラクターを選択してください。",
    "システム設定を変更します。",
    "ゲームを終了します。",
    "キャラクターの種族を選択してください。",
    "キャラクターの性別を選択してください。",
    "キャラクターの配色、能力値を決定してください。",
    "職業を選択してください。",
    "項目を選択してください。",
    "装備するアイテム（あるいは格納する箇所）を選択してください。",
    "装備する箇所（あるいは格納するアイテム）を選択してください。",
    "行き先を選択してください。",
    "項目を選択してください。",
    "売却するアイテムを選択してください。",
    "魔法をかけるアイテムを選択してください。",
    "鑑定するアイテムを選択してください。",
    "名前を変更するアイテムを選択してください。",
    "復活させるキャラクターを選択してください。",
    "調合する薬を選択してください。",
    "購入する薬を選択してください。",
    "修行内容を選択してください。",
    "魔法の種類を選択してください。",
    "魔法名を選択してください。",
    "購入するアイテムを選択してください。",
    "取得（装備）アイテムの鑑定・売却などを行います。",
    "かける星を選択してください。",
};

// Negative, so it can't collide with a position in kHelpTexts.
constexpr int32_t kKeep = -1;

// The help text for the top window; kKeep for windows that keep the current text.
int32_t HelpFor(WindowId top) {
    // The window alone doesn't always settle the text. The character list serves several commands
    // and the item list several facilities, so those cases also look at PendingCommand,
    // CurrentFacility or FacilityAction. A combination with no text of its own keeps the current
    // line.
    switch (top) {
        // With an empty roster the line tells the player to create a character first (0);
        // otherwise it is the general prompt (21).
        case kWindowMainMenu: return Saved.rosterCount > 0 ? 21 : 0;
        case kWindowCharacters:
            switch (PendingCommand) {
                case kCommandTown: return 2;
                case kCommandWarehouse: return 3;
                case kCommandViewParty: return 4;
                case kCommandFormParty: return 5;
                case kCommandChangeJob: return 9;
                case kCommandViewCharacter: return 12;
                case kCommandDelete: return 14;
                default: return kKeep;
            }
        // Dead lists are opened in the wizard's house and the temple.
        case kWindowDeadList:
            return (CurrentFacility == kFacilityWizard || CurrentFacility == kFacilityTemple) ? 30 : kKeep;
        case kWindowFacilities: return 24;
        case kWindowWeaponShop:
        case kWindowWizard:
        case kWindowMedicineShop:
        case kWindowTemple:
        case kWindowElder:
        case kWindowDojo:
        case kWindowAcademy: return 25;
        case kWindowPlanets: return 38;
        case kWindowTalk:
            return PendingCommand == kCommandDissolveParty ? 6 : PendingCommand == kCommandQuit ? 16 : kKeep;
        case kWindowItemList:
            switch (CurrentFacility) {
                case kFacilityWeaponShop: return 26;
                case kFacilityWizard:
                case kFacilityAcademy: return 27;
                case kFacilityElder: return FacilityAction != 0 ? 29 : 28;
                default: return kKeep;
            }
        case kWindowTrainings: return 33;
        case kWindowNameLine: return 13;
        case kWindowCreation: return 19;
        case kWindowRace: return 17;
        case kWindowSex: return 18;
        case kWindowJobs: return 20;
        case kWindowMagicKinds: return 34;
        case kWindowPassTime: return 10;
        case kWindowHerbMix: return FacilityAction == 0 ? 31 : FacilityAction == 1 ? 32 : kKeep;
        case kWindowSave: return 7;
        case kWindowLoad: return 8;
        case kWindowSettings: return 15;
        case kWindowAcademyList: return 35;
        case kWindowScenarios: return 1;
        // The quit question's text is "ゲームを終了します。".
        case kWindowQuit: return 16;
        case kWindowInnTitle: return 37;
        case kWindowWarehouse: return 22;
        case kWindowEquipment: return 23;
        case kWindowGoldShare: return 11;
        case kWindowLuxuryGoods: return 36;
        default: return kKeep;
    }
}

}  // namespace

// An index past the end yields an empty string, so drawing it restores the band and leaves it
// without text.
const char* HelpText(uint32_t index) { return index < kHelpTextCount ? Sjis(kHelpTexts[index]) : ""; }

// HelpIndex is the wanted text and HelpIndexDrawn the one last handed to DrawHelpLine. The
// comparison also runs when the window keeps its text, so a HelpIndex set elsewhere is still
// picked up here.
void SelectHelpLine() {
    const int32_t index = HelpFor(TownWindowId);
    if (index != kKeep) {
        HelpIndex = static_cast<uint32_t>(index);
    }
    if (static_cast<int32_t>(HelpIndex) != HelpIndexDrawn) {
        DrawHelpLine(HelpIndex, kAttrNormal);
        HelpIndexDrawn = static_cast<int32_t>(HelpIndex);
    }
}

// Rebuilds the band from the background before writing, since the previous text is part of the
// layer's pixels and would otherwise show through. Once the lock has succeeded, every path must
// reach the unlock at the end.
void DrawHelpLine(uint32_t index, uint8_t colour) {
    platform::LockedSurface layer;
    if (!platform::LockSurface(DisplaySurfaces.FrontLayerSurface, layer)) {
        return;
    }
    // The loops below write 640 pixels in each row down to row 463, so a smaller layer is left
    // untouched.
    if (layer.width >= kScreenW && layer.height >= kHelpTop + kHelpRows) {
        BlockLock background(BackgroundBlock, kScreenBytes);
        if (background) {
            for (int y = kHelpTop; y < kHelpTop + kHelpRows; ++y) {
                const uint8_t* source = background.Data() + y * kScreenW;
                // Background rows are packed at 640 bytes, while surface rows are layer.pitch
                // bytes apart, so the two offsets must be computed separately.
                uint8_t* target = layer.pixels + y * layer.pitch;
                for (int x = 0; x < kScreenW; ++x) {
                    target[x] = HalfTable[source[x]];
                }
            }
        }
        const char* text = HelpText(index);
        DrawOutlinedString(layer, 0, kHelpTop, text, std::strlen(text), colour);
    }
    platform::UnlockSurface(DisplaySurfaces.FrontLayerSurface);
}

// Copies the band from the front layer when HelpFlag is set, otherwise from the work buffer. The
// two calls describe the same area differently: the Rect holds a height of 16, BlitRegion the
// bottom edge 464.
void BlitHelpLine() {
    if (HelpFlag != 0) {
        platform::Blit(DisplaySurfaces.FrontLayerSurface, platform::Rect{0, kHelpTop, kScreenW, kHelpRows},
                       DisplaySurfaces.BackSurface, 0, kHelpTop, false);
        return;
    }
    BlockLock work(WorkBuffer, kScreenBytes);
    if (work) {
        BlitRegion(0, kHelpTop, kScreenW, kHelpTop + kHelpRows, work.Data());
    }
}

void BlitTownPicture() {
    if (ScenarioPictureState == kScenarioPictureNone) {
        return;
    }
    {
        // The work buffer's area goes first because the picture is laid over it. The inner scope
        // ends the lock before the surface blit.
        BlockLock work(WorkBuffer, kScreenBytes);
        if (work) {
            BlitRegion(48, 96, 304, 352, work.Data());
        }
    }
    // Leaving lasts for one call: the area has just been covered from the work buffer without the
    // picture, and later calls return at the top.
    if (ScenarioPictureState == kScenarioPictureLeaving) {
        ScenarioPictureState = kScenarioPictureNone;
    } else if (ScenarioPictureState == kScenarioPictureShown) {
        platform::Blit(DisplaySurfaces.FrontLayerSurface, platform::Rect{0, 0, kPictureSize, kPictureSize},
                       DisplaySurfaces.BackSurface, 48, 96, false);
    }
}
