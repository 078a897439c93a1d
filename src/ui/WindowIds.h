#pragma once
// The ids of the town's 61 windows, each with one name. A window's id picks its record in the
// window table, its item list and the handler that acts on its choices.
#include <cstdint>

enum WindowId : uint32_t {
    kWindowMainMenu = 0,
    kWindowCharacters = 1,      // character list: the chosen one serves the pending command
    kWindowDeadList = 2,        // the dead, for a revival
    kWindowFacilities = 3,      // the facility choice of a town visit
    kWindowWeaponShop = 4,
    kWindowWizard = 5,
    kWindowMedicineShop = 6,
    kWindowTemple = 7,
    kWindowElder = 8,
    kWindowDojo = 9,
    kWindowAcademy = 10,
    kWindowPlanets = 11,        // the wizard's planet menu for an enchantment
    kWindowStatus = 12,         // character status
    kWindowGoldBanner = 13,     // the visitor's name and gold
    kWindowTalk = 14,
    kWindowYesNo = 15,
    kWindowRequest = 16,        // "お願いします" / "やっぱりやめます" in a facility
    kWindowAwakenSpell = 17,    // the elder's offer to awaken an item's spell
    kWindowItemList = 18,       // a character's items, for what the facility does with them
    kWindowTrainings = 19,      // the dojo's trainings
    kWindowNameGrid = 20,       // name entry
    kWindowNameLine = 21,       // the name as it is typed
    kWindowCreation = 22,       // character creation
    kWindowRace = 23,
    kWindowSex = 24,
    kWindowJobs = 25,
    kWindowJobDetails = 26,
    kWindowParty = 27,          // the party's names
    kWindowEnchantSheet = 28,   // the wizard's enchanting sheet
    kWindowMagicKinds = 29,     // the academy's kinds of magic
    kWindowPlanetValues = 30,   // an item's planet values while it is enchanted
    kWindowPassTime = 31,
    kWindowHerbMix = 32,        // herb mixtures or medicines
    kWindowHerbStock = 33,
    kWindowSave = 34,
    kWindowLoad = 35,
    kWindowSettings = 36,       // system settings
    kWindowAcademyList = 37,    // the academy's paged list of twelve
    kWindowScenarios = 38,
    kWindowScenarioText = 39,   // the chosen scenario's description
    kWindowQuit = 40,           // the quit question
    kWindowInnLoot = 41,        // the inn: the adventure's found items
    kWindowInnItems = 42,       // the inn: the members' items, beside the found items
    kWindowInnTitle = 43,
    kWindowInnActions = 44,     // what to do with the chosen item
    kWindowInnFinish = 45,      // the question that ends the inn
    kWindowOffering = 46,       // the question of the offering to the king
    kWindowReceivers = 47,      // who receives a found item
    kWindowKanaRow = 48,        // the kana group row of the name entry
    kWindowArrowPair = 49,      // no operation opens it; its arrows keep their key values
    kWindowMusicPlayer = 50,
    kWindowYearReport = 51,     // the years that passed
    kWindowPlaceBanner = 52,    // the place visited
    kWindowWarehouse = 53,
    kWindowEquipment = 54,
    kWindowItemMagic = 55,      // the magic line of the item under the cursor
    kWindowCharacterInfo = 56,  // character information
    kWindowGoldShare = 57,      // gold distribution
    kWindowVolume = 58,
    kWindowLevelPanel = 59,     // level, HP and MP of the character under the cursor
    kWindowLuxuryGoods = 60,
};

constexpr uint32_t kWindowCount = 61;
// The id in a window record that no window has used since start-up.
constexpr WindowId kWindowUnused = static_cast<WindowId>(0xFFFFFFFFu);
