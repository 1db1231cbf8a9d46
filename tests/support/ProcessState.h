#pragma once
// Puts the game's process-wide state back to that of a fresh start of the app: the application
// state and its history, the player's choice and the saved-game record in memory. The stored
// preferences belong to the TestWorld (a new world on the same data folder keeps them).

namespace testing_support {

void ResetProcessState();

}  // namespace testing_support
