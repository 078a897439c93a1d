#pragma once
// The field objects of the current map: monsters, characters and scripted objects.

class ObjectBank {
public:
    // PENDING: field objects are not built yet. Creation has nothing to allocate until then.
    bool Create() { return true; }
    void Update() {}
};

extern ObjectBank* GameObjectBank;
