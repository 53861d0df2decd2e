#pragma once
// The class-wide fields of the game's classes (the `inst` references, the level and water values,
// the pool) outlive any one world; this puts every one of them back to its start-up value.
void resetAllStatics();
