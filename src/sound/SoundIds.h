#pragma once
// The numbers of the sound effects and of the fixed pieces of the music table, each with one
// name. Effects are played by number (PlaySe); music is asked for by music table entry.

// Sound effects (0..78), by what the game plays them for.
enum SeId : int {
    kSeYes = 0,           // a question answered yes
    kSeNo = 1,            // answered no, or a cancel in the yes/no window
    kSeHpRegain = 2,      // a member regains HP; the inn exchanges experience for gold
    kSeHpFull = 3,        // ... and is full again; the inn's exchange or sharing of gold is over
    kSeMemberHurt = 4,    // a member is hurt
    kSeMonsterHurt = 5,   // a monster is hurt
    kSeMemberDies = 6,    // a member dies
    kSeMonsterDies = 7,   // a monster dies
    kSeBossDies = 8,      // a boss dies
    kSeChoose = 9,        // a menu item chosen, a window cancelled, a message page turned
    kSeMeteorLands = 12,  // a falling meteor strikes the ground
    kSeTransparent = 23,  // the party turns transparent
    kSeSpellBurst = 31,   // a spell bursts into three
    kSeSpellFlash = 34,   // the white flash of a great spell
    kSeCursorMove = 36,   // the keys move the pointer onto another menu item
    kSeChime = 39,        // the king's page, the years notice, the title intro skipped
    kSeUnlockNotice = 41, // scenarios and the sound mode added
    kSeRefusal = 42,      // a command that cannot be carried out
    kSeSpellRepelled = 45, // a blow or spell that does nothing
    kSeMonsterStaggers = 46, // a monster staggers from a blow
    kSeBlessing = 64,     // a blessing falls on every living member; the wizard's revival is paid for
    kSePetrified = 66,    // turned to stone, or a monster bound by a spell
    kSeCursed = 67,       // a member is cursed
    kSeLobLands = 68,     // a lobbed shot lands
    kSeSwordToggle = 74,  // a double click turns the swords on or off
    kSeReward = 76,       // a reward is paid
    kSeEquip = 77,        // an item exchanged with the warehouse
    kSeCritical = 78,     // a critical blow
};

// Fixed entries of the music table.
enum BgmId : int {
    kBgmTitle = 29,
    kBgmTown = 30,
    kBgmTownView = 31,  // or the entry after it, at random
    kBgmInn = 36,
    kBgmEnding = 85,
    kBgmCredits = 86,
    kBgmOpening = 90,
};
// How many pieces the town view chooses from, from kBgmTownView on.
constexpr int kBgmTownViewPieces = 2;
