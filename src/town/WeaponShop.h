#pragma once
// The weapon and armour shop: three standard goods for the visitor's race, eighteen luxury goods
// sold once each, the bargain item, and buying the visitor's items.
#include <cstdint>

// The shop's menu (window 4) for the visitor: the goods its race can use, then the shop's
// other offers.
void BuildWeaponShopMenu();
// Choices of the shop menu (4), the luxury goods (60), and, in the shop, the item list (18) and
// the request window (16).
void HandleWeaponShopWindows();
