#pragma once
// The medicine shop: medicines mixed from the visitor's herbs, or bought ready made.

// Choices of the shop menu (6), the mixture or medicine list (32) with the herb stock (33), and
// the request window (16) in the shop.
void HandleMedicineWindows();
