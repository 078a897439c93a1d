#pragma once
// The field objects of the current map: monsters, characters and scripted objects. Object i
// drives actor 136 + i. The object bank holds the map's pattern table (the sprite frames the
// objects show) and its object data (the parts of multi-part monsters), sets the objects up when
// a map loads, and runs them each frame: their timers, behaviours (built in, or behaviour
// scripts), animation, walk paths, falling and rising. The move functions move the current
// object for the script opcodes and the built-in behaviours.
//
// Both files come from the scenario archive: a pattern or part that names a frame, a group or an
// object outside its table is skipped, never read past.
#include <cstddef>
#include <cstdint>

#include "engine/GlobalBlock.h"

struct Actor;

// ---- the pattern table
// One pattern as the file stores it.
struct PatternRecord {
    uint16_t image;       // first cell in the object sheet; 0xFFFF shows nothing
    uint16_t hitMask;     // 4 x 4 cells, one 4-bit row per nibble (nibble 0 the lowest row)
    uint16_t targetMask;  // the mask swords and spells hit
    uint8_t width;        // in cells
    uint8_t height;
};
static_assert(sizeof(PatternRecord) == 8);

// One pattern in memory, with its masks mirrored for a sprite that faces right.
struct SpriteFrame {
    uint16_t image;
    uint16_t hitMask;
    uint16_t hitMaskMirrored;
    uint16_t targetMask;
    uint16_t targetMaskMirrored;
    uint16_t width;
    uint16_t height;
    uint16_t pad;
    uint32_t runList;  // kNoRunList: drawn pixel by pixel
};
static_assert(sizeof(SpriteFrame) == 20);

constexpr int kPatternCount = 256;
constexpr size_t kPatternFileBytes = kPatternCount * sizeof(PatternRecord);
constexpr size_t kPatternTableBytes = kPatternCount * sizeof(SpriteFrame);
constexpr uint16_t kNoImage = 0xFFFF;

// A mask with its columns 0..width-1 reversed; columns at or past the width drop out. Width 1,
// and widths above 4, keep the mask as it is.
uint16_t MirrorMask(uint16_t mask, int width);

// ---- the object data: the parts of multi-part objects
struct ObjectPart {
    uint32_t pattern;
    int32_t dx;  // pixels from the parent's top-left corner
    int32_t dy;
};
static_assert(sizeof(ObjectPart) == 12);

constexpr int kPartGroups = 256;
constexpr int kMaxObjectParts = 14336;
struct ObjectDataFile {
    uint32_t reserved;
    uint32_t partCount[kPartGroups];
    uint32_t firstPart[kPartGroups];
    ObjectPart parts[kMaxObjectParts];
};
static_assert(sizeof(ObjectDataFile) == 174084);

// ---- object types (SCENINIT.SIN) and the map's object list
struct ObjectType {
    uint16_t hp;
    uint8_t param1;  // a monster's attack
    uint8_t param2;  // its physical defence
    uint8_t param3;  // its magic defence
    uint8_t stepX;
    int8_t stepY;
    uint8_t reward;
    uint8_t interval;       // frames between behaviour runs
    uint8_t animPeriod;     // of monsters
    uint8_t spawnPattern;   // pattern of the objects it spawns
    uint8_t typeFlags;      // kTypeFloats, kTypeMarked; the others the spells read
    uint32_t knowledge;     // byte offset of its knowledge text in the text block; kNoKnowledge none
};
static_assert(sizeof(ObjectType) == 16);
constexpr uint32_t kNoKnowledge = 0xFFFFFFFF;

struct ObjectInit {
    uint8_t column;
    uint8_t row;  // the sprite's lowest row
    uint8_t kind;
    uint8_t type;
    uint16_t link;        // multi-part group; kNoLink none
    uint16_t actorFlags;
    uint8_t options;      // kInitEveryFrame, kInitFloats, kInitCollides
    uint8_t pattern;
    uint8_t facing;       // 0 left, 4 right
    uint8_t messageFlag;  // the script is a message script
    uint32_t script;      // from the script base (or the message base); 0xFFFFFFFF none
};
static_assert(sizeof(ObjectInit) == 16);

constexpr uint8_t kInitEveryFrame = 1;
constexpr uint8_t kInitFloats = 2;
constexpr uint8_t kInitCollides = 4;
constexpr uint16_t kNoLink = 0xFFFF;
constexpr uint16_t kEmptySlotFlags = 0x8210;

// Type flags (ObjectType::typeFlags, FieldObject::typeFlags).
constexpr uint32_t kTypeSwordSilent = 0x0010;  // with kTypeMarked: a sword passes through without a sound
constexpr uint32_t kTypeFloats = 0x0020;       // floats; a magical being (its touch is magic, swords pass through)
constexpr uint32_t kTypeRepelsSpells = 0x0040;
constexpr uint32_t kTypeMarked = 0x0080;       // sword-proof; marks the object (object flag 0x8000)

// ---- the field objects
struct FieldObject {
    int32_t actor;          // 136 + the object's index
    int32_t basePattern;    // first pattern of the animation cycle
    int32_t pattern;
    int32_t spare;          // free for scripts
    int32_t type;
    int32_t kind;           // 0 none, 1..4 built in, 16 and up scripted
    int32_t facing;         // 0 left, 4 right
    uint32_t flags;         // kObject* and the contact flags kContact*
    uint32_t state;         // kObjectState*
    int32_t moveCountdown;  // moves left; the move functions do nothing at 0
    int32_t param1;         // attack
    int32_t param2;         // physical defence
    int32_t param3;         // magic defence
    int32_t animCountdown;
    int32_t animStep;
    int32_t animPeriod;
    int32_t behaviourCountdown;
    int32_t behaviourInterval;
    int32_t typeFlags;
    int32_t stepX;
    int32_t stepY;
    int32_t reward;
    int32_t work[8];        // work 0 is also the walk-path index
    int32_t riseCount;
    int32_t killIndex;      // the kill counter (0..7) this object feeds
    uint16_t hp;
    uint16_t maxHp;
    uint16_t messageFlag;
    uint16_t pad;
    uint32_t script;
};
static_assert(sizeof(FieldObject) == 140);
static_assert(offsetof(FieldObject, flags) == 28);
static_assert(offsetof(FieldObject, work) == 88);
static_assert(offsetof(FieldObject, hp) == 128);
static_assert(offsetof(FieldObject, script) == 136);

// FieldObject::flags.
constexpr uint32_t kObjectEveryFrame = 0x0001;
constexpr uint32_t kObjectTalking = 0x0002;
constexpr uint32_t kObjectFalling = 0x0004;
constexpr uint32_t kObjectRising = 0x0008;
constexpr uint32_t kObjectFloats = 0x0010;
constexpr uint32_t kObjectCollides = 0x0020;
constexpr uint32_t kObjectFresh = 0x0040;         // acts every frame until its first update
constexpr uint32_t kObjectCountdownVanish = 0x0080;
constexpr uint32_t kObjectOffScreenVanish = 0x0100;
constexpr uint32_t kObjectMarked = 0x8000;
// FieldObject::flags read as a monster's contact flags.
constexpr uint32_t kContactHarmless = 0x0200;
constexpr uint32_t kContactFreezes = 0x0400;
constexpr uint32_t kContactPoisons = 0x0800;
constexpr uint32_t kContactPetrifies = 0x1000;
constexpr uint32_t kContactCurses = 0x2000;
constexpr uint32_t kContactKills = 0x4000;
constexpr uint32_t kContactStaysAfterMagic = 0x8000;
// FieldObject::state.
constexpr uint32_t kObjectPaused = 1;
constexpr uint32_t kObjectRandomFacing = 2;
constexpr uint32_t kObjectFacesAway = 4;
constexpr uint32_t kObjectWalksPath = 8;
// Change bits: what the next refresh copies between the object, its actor and its cells.
constexpr uint16_t kChangePattern = 1;
constexpr uint16_t kChangePixelX = 2;  // pixel x from the cell column
constexpr uint16_t kChangePixelY = 4;  // pixel y from the cell row
constexpr uint16_t kChangeColumn = 8;  // cell column from pixel x
constexpr uint16_t kChangeRow = 16;    // cell row from pixel y
// Actor flags of field objects besides those of Actor.h.
constexpr uint16_t kActorAnimCycle = 0x000F;  // 1 two steps, 2 three, 4 four, 8 four through 0, 1, 2, 1
constexpr uint16_t kActorFacesByMirror = 0x0010;
constexpr uint16_t kActorTalkable = 0x0800;

constexpr int kObjectCount = 64;
constexpr int kObjectActorBase = 136;
constexpr int kFirstPartActor = 200;
constexpr int kLastPartActor = 255;
constexpr int kObjectFacingLeft = 0;
constexpr int kObjectFacingRight = 4;

extern FieldObject FieldObjects[kObjectCount];
extern uint16_t ObjectChangeBits[kObjectCount];
// Records of the map's object list in use; spawned objects take slots from here on.
extern int32_t UsedObjects;
// The object that the move functions, the built-in behaviours and the behaviour scripts work on
// (with CurrentObjectIndex and CurrentActor).
extern FieldObject* CurrentObject;
// Nonzero: objects without kObjectEveryFrame or kObjectFresh skip this frame.
extern uint32_t ObjectHalfRate;

// The object index of actor `actor` (a part's object field, else actor - 136); -1 when it is no
// field object's actor or names an object outside the table.
int ObjectOfActor(int actor);
// Sets CurrentObject, CurrentObjectIndex and CurrentActor to object `object` (0..63).
void SelectObject(int object);

class ObjectBank {
public:
    ObjectBank() = default;
    ObjectBank(const ObjectBank&) = delete;
    ObjectBank& operator=(const ObjectBank&) = delete;

    // Allocates the pattern table and the object data; false when either cannot be had.
    bool Create();

    // The files of name slots 12 and 13 unless the name is the last one loaded or "NULL" (the
    // old contents stay). 1, or 0 (logged, old contents kept) when the member is missing or of
    // the wrong size. The pattern table also restarts the object run lists and compiles one
    // for every pattern that shows an image.
    int LoadPatternTable();
    int LoadObjectData();
    // Installs the contents of the two files directly (tests and the fuzz targets); false for
    // a buffer of the wrong size.
    bool SetPatternTable(const uint8_t* file, size_t size);
    bool SetObjectData(const uint8_t* file, size_t size);

    // Pattern p (0..255) as loaded; an all-empty frame for p outside the table.
    SpriteFrame Frame(int pattern) const;
    // Part k of the object data; false outside the table.
    bool Part(int index, ObjectPart& part) const;
    bool Group(int group, uint32_t& first, uint32_t& count) const;

    // Object types (the scenario's 64): the whole table, one type, its knowledge entry, its byte
    // 8 (the behaviour interval), and the script opcode's rewrite of one type.
    void SetTypeTable(const uint8_t* table);
    ObjectType Type(int type) const;
    uint32_t GetTypeInfoEntry(int type) const;
    void SetType(int type, uint8_t hp, uint8_t p1, uint8_t p2, uint8_t p3, uint8_t reward,
                 uint8_t interval, uint8_t period);

    // The map's 64 object records; the count in use becomes UsedObjects.
    void InitObjects(const ObjectInit* list);
    // Once a scenario frame.
    void Update();
    // Applies and clears every object's change bits and rebuilds the parts of multi-part
    // objects.
    void RefreshObjects();

    // A new object of `type` beside the current object; its index, or -1 with nothing changed
    // when no slot is free at or after UsedObjects.
    int SpawnObject(int type, int dx, int dy, int kind);
    // Up to `count` new monsters, placed by their behaviour scripts.
    void SpawnObjects(int type, int count, int kind, int killIndex);

    void SetObjectPattern(int pattern, int object);
    void SetObjectCell(int column, int row, int object);
    void SetObjectPixelPos(int x, int y, int object);

    // The move functions of the current object: 1 when blocked, 0 otherwise (also when it has
    // no moves left).
    int MoveCellX();
    int MoveCellY();
    int MovePixelX();
    int MovePixelY();
    int MoveCellForward();
    int MovePixelForward();
    int MoveCellXY();
    int MovePixelXY();
    int MoveCellForwardXY();
    int MovePixelForwardXY();

    // Gives the parts of one multi-part object their spare actors.
    void PlaceParts(int object);

private:
    friend struct ObjectUpdate;
    int Move(int dx, int dy, bool pixels, uint16_t changeBits);
    void ApplyChanges(int object);
    void RunBehaviour(int object);
    void FollowPath(int object);

    GlobalBlock patterns_;
    GlobalBlock objectData_;
    int nextPartActor_ = kLastPartActor;
    bool moved_ = false;  // a move function ran for the object being updated
};

// The first object slot whose actor is free at or after UsedObjects; -1 none.
int FindFreeFieldObject();
// The step (dx, dy) from (column, row) leaves the map for the current actor.
bool IsStepOffMap(int column, int row, int dx, int dy);
// 0 (left) or 4 (right): the facing of actor `actor` toward the leader, as its object's state
// asks (random, or away from the leader).
int GetFacingTowardLeader(int actor);
// The sum of the HP of the active multi-part monsters, as both boss totals.
void SumActiveMonsterHp();
// Byte 8 of type `type` (its behaviour interval); 0 outside the table.
uint8_t GetObjectTypeByte(int type);
// The slope-aware step of the current (monster) object: 1 when (dx, dy) was adjusted.
int TryStepObject(int& dx, int& dy);

// The object bank's state cleared: no object in use.
void ResetFieldObjects();

// Map loading: the pattern table and object data of the map's name slots 12 and 13 (1, or 0 when
// a file could not be read), the 64 objects from the map's object records, and their change
// bits applied.
int LoadPatternTable();
int LoadObjectData();
void InitFieldObjects(const uint8_t* objectInits);
void ApplyObjectChanges();
// The half-rate toggle started from the speed bits (7..10) of the field flags as they were
// before the map load changed them; the scenario frame's step: at 0 it becomes 1, otherwise it
// counts down.
void StartObjectHalfRate(uint16_t fieldFlags);
void FieldHalfRateStep();

// Talking to the field object the leader faces (the up key): 0 when nobody is there; otherwise
// 1, or the answer of the object's script.
uint32_t TalkToActor();

extern ObjectBank* GameObjectBank;
