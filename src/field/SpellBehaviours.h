#pragma once
// The behaviours that move live spell instances, and the movement helpers they share. Every
// helper works on the current instance (CurrentSpell) and its actor (CurrentActor).

// Behaviour numbers that other code names.
enum : int {
    kBehaviourStraight = 0,
    kBehaviourHoming = 1,
    kBehaviourOrbit = 2,
    kBehaviourShield = 3,
    kBehaviourBack = 4,
    kBehaviourWideOrbit = 5,
    kBehaviourTrail = 6,
    kBehaviourFollowA = 7,
    kBehaviourFollowB = 8,
    kBehaviourFrontGuard = 9,
    kBehaviourRearGuard = 10,
    kBehaviourFourWay = 11,
    kBehaviourBobbing = 12,
    kBehaviourFallingSpread = 14,
    kBehaviourRain = 15,
    kBehaviourThreeWay = 16,
    kBehaviourFiveWay = 17,
    kBehaviourReveal = 19,
    kBehaviourLob = 20,
    kBehaviourBoomerang = 21,
    kBehaviourLanded = 22,
    kBehaviourRoller = 23,
    kBehaviourDiagonal = 24,
    kBehaviourOnMember = 25,
    kBehaviourSpreadChild = 26,
    kBehaviourHomingFacing = 27,
    kBehaviourFacing = 28,
    kBehaviourDrop = 29,
    kBehaviourMeteorRain = 30,
    kBehaviourMeteor = 31,
    kBehaviourBlast = 32,
    kBehaviourShell = 33,
    kBehaviourAccelerating = 34,
    kBehaviourHeadings = 35,
    kBehaviourTwoWay = 36,
    kBehaviourTwoWayChild = 37,
    kBehaviourAboveMember = 38,
    kBehaviourSpinning = 39,
    kBehaviourOnEveryMember = 40,
    kBehaviourScrollShot = 41,
    kBehaviourSwordBlow = 100,
};

// Runs the current instance's behaviour once.
void RunSpellBehaviour();
// A behaviour-33 shell that struck: it becomes its blast.
void TurnShellIntoBlast();

// col = x / 16, row = y / 16 + height - 1.
void RecomputeSpellCell();
bool IsSpellOffScreen();
void MoveSpellInDirection(int row);
void SteerTowardMonster();
// The party slot of the instance's caster (0 when gone) and of its target member (0 when gone,
// -1 when dead).
int FindCasterSlot();
int FindTargetSlot();
void AnchorAboveCaster();
