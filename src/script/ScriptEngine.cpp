#include "script/ScriptEngine.h"

ScriptRunState ScriptRun;
ScriptEngine* GameScriptEngine = nullptr;
