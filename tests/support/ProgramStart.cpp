// Every test starts from the state the game has when its program starts: the program-start reset
// of each layer the test program links, from the bottom up, as the game's own start-up calls
// them (ResetForProgramStart). VELMORAND_TEST_LAYER numbers the highest layer linked: 0 the
// platform alone, 1 engine, 2 sound, 3 ui, 4 gamedata, 5 script and field, 6 town, 7 demo, 8 app.
#include "support/Harness.h"

#if VELMORAND_TEST_LAYER >= 8
#include "app/Startup.h"
#else
#if VELMORAND_TEST_LAYER >= 1
#include "engine/EngineState.h"
#endif
#if VELMORAND_TEST_LAYER >= 2
#include "sound/SoundState.h"
#endif
#if VELMORAND_TEST_LAYER >= 3
#include "ui/UiState.h"
#endif
#if VELMORAND_TEST_LAYER >= 4
#include "gamedata/GamedataState.h"
#endif
#if VELMORAND_TEST_LAYER >= 5
#include "field/FieldState.h"
#endif
#if VELMORAND_TEST_LAYER >= 6
#include "town/TownState.h"
#endif
#if VELMORAND_TEST_LAYER >= 7
#include "demo/DemoState.h"
#endif
#endif

namespace testsupport {

void ResetProgramState() {
#if VELMORAND_TEST_LAYER >= 8
    ResetForProgramStart();
#else
#if VELMORAND_TEST_LAYER >= 1
    ResetEngineForProgramStart();
#endif
#if VELMORAND_TEST_LAYER >= 2
    ResetSoundForProgramStart();
#endif
#if VELMORAND_TEST_LAYER >= 3
    ResetUiForProgramStart();
#endif
#if VELMORAND_TEST_LAYER >= 4
    ResetGamedataForProgramStart();
#endif
#if VELMORAND_TEST_LAYER >= 5
    ResetFieldForProgramStart();
#endif
#if VELMORAND_TEST_LAYER >= 6
    ResetTownForProgramStart();
#endif
#if VELMORAND_TEST_LAYER >= 7
    ResetDemoForProgramStart();
#endif
#endif
}

}  // namespace testsupport
