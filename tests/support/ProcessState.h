#pragma once
// Puts the game's process-wide state back to that of a fresh start of the app: stored
// preferences (unless kept), the application state and history, the saved-game record.

namespace testing_support {

enum class KeepStore { No, Yes };

// With KeepStore::Yes the preference store survives, as it does across a restart of the app.
void ResetProcessState(KeepStore keep = KeepStore::No);

}  // namespace testing_support
