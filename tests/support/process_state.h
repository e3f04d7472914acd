#pragma once

namespace testsupport {

// Puts every piece of process-wide state that tests touch back to how a fresh process has it:
// the seams (app manager hooks, popup services, dispatch screen hooks, the push switch), the
// configuration loader and data path, the debug log's lines and switches, the game's world, the
// parameter bag and the escape stack, the text, table, texture, asset and copy sources, the
// bundle folders and request settings, the bundle key, the audio output, the SQLite folder, the
// connection manager's screens and connect timeout, the damage formulas, the platform SDK's
// bridge and status, the text trace switches, the current settings and platform. Listeners that a test added
// it removes itself.
void ResetProcessState();

}  // namespace testsupport
